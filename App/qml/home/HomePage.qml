import QtQuick
import Tavrix

// The home screen: the navigation column (logo, three pages, the gear to the
// application settings) and the content area showing the current page.
Item {
    id: page
    readonly property HomeViewModel viewModel: HomeViewModel {}
    readonly property var controller: viewModel.controller
    readonly property int currentPage: controller ? controller.currentPage : 0

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    Rectangle {
        id: navigation
        objectName: "navigation"
        width: 240
        height: parent.height
        color: AppTheme.surface

        SvgGenImage {
            id: logo
            x: 24
            y: 28
            width: 160
            height: 40
            path: "assets/images/img_logo.svg"
        }

        Column {
            anchors.top: logo.bottom
            anchors.topMargin: 32
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8

            // Pages by SettingsPageType index: systemDisplay 0, display 1, other 3.
            NavigationItem {
                objectName: "navSystemDisplay"
                text: qsTrId("system_display_settings")
                icon: "assets/images/svg/ic_display_setting.svg"
                selected: page.currentPage === 0
                onClicked: page.controller.switchPage(0)
            }
            NavigationItem {
                objectName: "navMonitor"
                text: qsTrId("monitor_settings")
                icon: "assets/images/svg/ic_color_setting.svg"
                selected: page.currentPage === 1
                onClicked: page.controller.switchPage(1)
            }
            NavigationItem {
                objectName: "navOther"
                text: qsTrId("other_settings")
                icon: "assets/images/svg/ic_other_setting.svg"
                selected: page.currentPage === 3
                onClicked: page.controller.switchPage(3)
            }
        }

        Rectangle {
            objectName: "settingsButton"
            x: 16
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 16
            width: 40
            height: 40
            radius: 20
            color: gear.containsMouse ? "#F0F1F5" : "transparent"
            SvgGenImage {
                anchors.centerIn: parent
                width: 22
                height: 22
                path: "assets/images/svg/ic_settings.svg"
                color: AppTheme.iconIdle
            }
            MouseArea {
                id: gear
                anchors.fill: parent
                hoverEnabled: true
                onClicked: AppRouter.toNamed("/settings")
            }
        }
    }

    // Under Wayland, what does not work here and why, above every page.
    Rectangle {
        id: sessionNotice
        objectName: "sessionNotice"
        visible: SessionNotice.text !== ""
        anchors.left: navigation.right
        anchors.right: parent.right
        anchors.top: parent.top
        height: visible ? noticeText.implicitHeight + 20 : 0
        color: "#FFF7E6"
        Text {
            id: noticeText
            x: 32
            width: parent.width - 64
            anchors.verticalCenter: parent.verticalCenter
            text: SessionNotice.text
            wrapMode: Text.WordWrap
            font.family: AppTheme.fontFamily
            font.pixelSize: 13
            color: "#8A5300"
        }
    }

    Loader {
        objectName: "content"
        anchors.left: navigation.right
        anchors.right: parent.right
        anchors.top: sessionNotice.bottom
        anchors.bottom: parent.bottom
        // Built off the first frame: the window shows at once and the page
        // follows as soon as it is ready.
        asynchronous: true
        source: AppRouter.settingsPage(page.currentPage)
    }
}
