import QtQuick
import Tavrix

// The touch monitor's remaining settings: speaker, touch function, factory reset, and the touch gestures.
Item {
    id: page
    property OtherSettingsViewModel viewModel: OtherSettingsViewModel {}
    readonly property var vm: viewModel

    NoConnectedDeviceView {
        anchors.fill: parent
        icon: "assets/images/svg/ic_settings.svg"
        visible: !page.vm.picker.hasDisplays
    }

    Flickable {
        objectName: "otherSettingsScroll"
        anchors.fill: parent
        visible: page.vm.picker.hasDisplays
        contentHeight: column.height + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            x: 32
            y: 24
            width: page.width - 64
            spacing: 16

            MonitorDisplaySelector { picker: page.vm.picker }

            SettingsCard {
                width: parent.width
                title: qsTrId("volume_settings")
                SettingRow {
                    label: qsTrId("mute")
                    ToggleSwitch {
                        objectName: "muteSwitch"
                        checkable: false
                        checked: page.vm.isMuted
                        onClicked: page.vm.isMuted = !page.vm.isMuted
                    }
                }
                SliderSetting {
                    objectName: "slider_volume"
                    label: qsTrId("volume")
                    model: page.vm.volume
                    thumbRadius: 7
                    trackWidth: 400
                }
            }

            SettingsCard {
                width: parent.width
                title: qsTrId("touch_settings")
                SettingRow {
                    label: qsTrId("touch_function")
                    ToggleSwitch {
                        objectName: "touchSwitch"
                        enabled: page.vm.touchAvailable
                        checkable: false
                        checked: page.vm.touchEnabled
                        onClicked: page.vm.touchEnabled = !page.vm.touchEnabled
                    }
                }
                TouchLiveViewEntry { pageShown: page.parent !== null }
            }

            SettingsCard {
                width: parent.width
                DialogButton {
                    objectName: "factoryResetButton"
                    text: qsTrId("factory_reset")
                    onClicked: page.vm.controller.showFactoryResetDialog()
                }
            }

            // Below the monitor's own settings, the reset included: the
            // page's first screen stays as it was, the section a scroll away.
            TouchGesturesCard { width: parent.width }
        }
    }

    FactoryResetDialog {
        controller: page.vm.controller
        pageShown: page.parent !== null
    }
    // The question belongs to this visit of the page: leaving closes it.
    Component.onDestruction: if (page.vm.controller) page.vm.controller.cancelFactoryReset()
}
