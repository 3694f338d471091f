import QtQuick
import Tavrix

// The operating system's side of the displays: the arrangement picture and,
// for the picked display, resolution, refresh rate, rotation and colour profile.
Item {
    id: page
    property SystemDisplayViewModel viewModel: SystemDisplayViewModel {}
    readonly property var vm: viewModel

    Column {
        anchors.centerIn: parent
        visible: page.vm.isLoading
        spacing: 16
        LoadingSpinner { anchors.horizontalCenter: parent.horizontalCenter; running: parent.visible }
        Text {
            text: qsTrId("loading_display_info")
            font.family: AppTheme.fontFamily
            font.pixelSize: 14
            color: AppTheme.textSecondary
        }
    }

    // The arrangement and the selected display's parameters scroll when they
    // do not fit the window.
    Flickable {
        objectName: "systemDisplayScroll"
        anchors.fill: parent
        visible: !page.vm.isLoading
        contentHeight: column.height + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            x: 32
            y: 24
            width: page.width - 64
            spacing: 16

            SettingsCard {
                id: arrangement
                width: parent.width

                Item {
                    width: parent.width
                    height: 32
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        SvgGenImage { width: 22; height: 22; path: "assets/images/svg/ic_desktop.svg"; color: AppTheme.accent }
                        Text {
                            text: qsTrId("display_layout")
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 16
                            font.weight: Font.DemiBold
                            color: AppTheme.textPrimary
                        }
                    }
                    FlatIconButton {
                        objectName: "modifyButton"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        icon.source: "image://svg/assets/images/svg/ic_settings.svg"
                        text: qsTrId("modify")
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 12
                        onClicked: page.vm.openSystemSettings()
                    }
                }

                Rectangle {
                    objectName: "layoutArea"
                    width: parent.width
                    height: 380
                    radius: 12
                    color: "#F5F6FA"
                    clip: true

                    Text {
                        anchors.centerIn: parent
                        visible: page.vm.layout.isEmpty
                        text: qsTrId("no_display_detected")
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 14
                        color: AppTheme.textSecondary
                    }
                    Item {
                        id: drawing
                        anchors.fill: parent
                        anchors.margins: 16
                        visible: !page.vm.layout.isEmpty
                        onWidthChanged: page.vm.layout.areaWidth = width
                        onHeightChanged: page.vm.layout.areaHeight = height
                        Component.onCompleted: {
                            page.vm.layout.areaWidth = width
                            page.vm.layout.areaHeight = height
                        }
                        DisplayLayoutPainter { anchors.fill: parent; layout: page.vm.layout }
                        DisplayLayoutInteractionLayer { anchors.fill: parent; layout: page.vm.layout }
                    }
                }
            }

            SettingsCard {
                visible: page.vm.hasSelection
                width: parent.width
                title: page.vm.selectedTitle

                CustomDropdownMenu {
                    objectName: "resolutionSelector"
                    label: qsTrId("resolution")
                    isLoading: page.vm.resolutionLoading
                    errorText: page.vm.resolutionFailed ? qsTrId("fetchFailed") : ""
                    items: page.vm.resolutionItems
                    value: page.vm.resolutionValue
                    onValueChosen: (value) => page.vm.chooseResolution(value)
                }
                CustomDropdownMenu {
                    objectName: "refreshRateSelector"
                    label: qsTrId("refresh_rate")
                    isLoading: page.vm.refreshRateLoading
                    errorText: page.vm.refreshRateFailed ? qsTrId("fetchFailed") : ""
                    items: page.vm.refreshRateItems
                    value: page.vm.refreshRateValue
                    onValueChosen: (value) => page.vm.chooseRefreshRate(value)
                }
                CustomDropdownMenu {
                    objectName: "rotationSelector"
                    visible: page.vm.rotationVisible
                    label: qsTrId("rotation")
                    items: [
                        { value: 0, text: qsTrId("normal") },
                        { value: 90, text: "90°" },
                        { value: 180, text: "180°" },
                        { value: 270, text: "270°" }
                    ]
                    value: page.vm.rotationValue
                    onValueChosen: (value) => page.vm.chooseRotation(value)
                }
                CustomDropdownMenu {
                    objectName: "colorProfileSelector"
                    label: qsTrId("color_profile_file")
                    isLoading: page.vm.colorProfileLoading
                    errorText: page.vm.colorProfileFailed ? qsTrId("fetchFailed") : ""
                    items: page.vm.colorProfileItems
                    value: page.vm.colorProfileValue
                    onValueChosen: (value) => page.vm.chooseColorSpace(value)
                }
            }
        }
    }
}
