import QtQuick
import Tavrix

// How two screens work together. The page's view model registers the
// controller for as long as the page is shown, so every visit starts from
// mirror/auto.
Item {
    id: page
    readonly property DualScreenViewModel viewModel: DualScreenViewModel {}
    readonly property var controller: viewModel.controller
    // The controller goes before the page when the program ends.
    readonly property bool rotationEnabled: !!controller && controller.rotationEnabled
    readonly property int shownRotation: controller ? controller.shownRotation : -1

    // Scrolls when the cards do not fit the window.
    Flickable {
        anchors.fill: parent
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
                width: parent.width
                title: qsTrId("dual_screen_mode")
                Row {
                    spacing: 16
                    Repeater {
                        model: page.controller ? page.controller.modeOptions : []
                        ModeTile {
                            required property var modelData
                            objectName: "dualMode" + modelData.value
                            icon: modelData.icon
                            label: qsTrId(modelData.textId)
                            colors: page.controller.modeTileColors(page.controller.currentMode === modelData.value, hovered)
                            onTapped: page.controller.chooseMode(modelData.value)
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
                    color: page.rotationEnabled ? AppTheme.textPrimary : AppTheme.iconIdle
                }
                Row {
                    spacing: 16
                    Repeater {
                        model: page.controller ? page.controller.rotationOptions : []
                        HoverAbleWidget {
                            id: option
                            required property var modelData
                            readonly property bool current: page.shownRotation === modelData.value
                            readonly property bool active: page.rotationEnabled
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
                                    text: qsTrId(option.modelData.textId)
                                    font.family: AppTheme.fontFamily
                                    font.pixelSize: 14
                                    color: option.active ? AppTheme.textPrimary : AppTheme.iconIdle
                                }
                            }
                            MouseArea {
                                anchors.fill: parent
                                enabled: option.active
                                onClicked: page.controller.chooseRotation(option.modelData.value)
                            }
                        }
                    }
                }
            }
        }
    }
}
