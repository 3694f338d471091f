import QtQuick
import Tavrix

// How two screens work together. The page's scope registers the controller
// for as long as the page is shown, so every visit starts from mirror/auto.
Item {
    id: page
    readonly property DualScreenPageScope scope: DualScreenPageScope {}
    readonly property var controller: scope.controller

    Column {
        x: 32
        y: 24
        width: page.width - 64
        spacing: 16

        SettingsCard {
            width: parent.width
            title: qsTrId("dual_screen_mode")
            Row {
                spacing: 16
                Repeater {
                    model: [
                        { mode: DualScreen.mirror, label: qsTrId("mirror_mode"), icon: "assets/images/svg/ic_copy.svg" },
                        { mode: DualScreen.cascade, label: qsTrId("cascade_mode"), icon: "assets/images/svg/ic_fall.svg" },
                        { mode: DualScreen.extend, label: qsTrId("extended_mode"), icon: "assets/images/svg/ic_expand.svg" }
                    ]
                    ModeTile {
                        required property var modelData
                        objectName: "dualMode" + modelData.mode
                        icon: modelData.icon
                        label: modelData.label
                        colors: page.controller.modeTileColors(page.controller.dualScreenMode === modelData.mode, hovered)
                        onTapped: page.controller.switchDualScreenMode(modelData.mode)
                    }
                }
            }
        }

        SettingsCard {
            width: parent.width
            Text {
                text: qsTrId("top_screen_rotation")
                font.family: AppTheme.fontFamily
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: page.controller.rotationEnabled ? AppTheme.textPrimary : AppTheme.iconIdle
            }
            Row {
                spacing: 16
                Repeater {
                    model: [
                        { value: DualScreen.auto_, label: "Auto" },
                        { value: DualScreen.rotate180, label: "180°" },
                        { value: DualScreen.off, label: qsTrId("off") }
                    ]
                    HoverAbleWidget {
                        id: option
                        required property var modelData
                        readonly property bool current: page.controller.shownRotation === modelData.value
                        readonly property bool active: page.controller.rotationEnabled
                        objectName: "rotation" + modelData.value
                        width: optionRow.implicitWidth + 24
                        height: 36
                        cursorShape: active ? Qt.PointingHandCursor : Qt.ArrowCursor

                        Rectangle {
                            anchors.fill: parent
                            radius: 8
                            color: option.active && option.hovered ? AppTheme.accentAlpha(20) : "transparent"
                            Behavior on color { ColorAnimation { duration: 150 } }
                        }
                        Row {
                            id: optionRow
                            anchors.centerIn: parent
                            spacing: 8
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 16
                                height: 16
                                radius: 8
                                color: "white"
                                border.width: option.current ? 5 : 1
                                border.color: option.current ? AppTheme.accent : (option.active ? AppTheme.iconIdle : "#D9D9D9")
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: option.modelData.label
                                font.family: AppTheme.fontFamily
                                font.pixelSize: 14
                                color: option.active ? AppTheme.textPrimary : AppTheme.iconIdle
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            enabled: option.active
                            onClicked: page.controller.switchScreenRotation(option.modelData.value)
                        }
                    }
                }
            }
        }
    }
}
