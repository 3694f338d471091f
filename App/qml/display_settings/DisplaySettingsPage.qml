import QtQuick
import QtQuick.Controls
import Tavrix

// The monitor's own OSD settings: display selector, then scene mode, the
// display adjustment sliders, colour mode, RGB gains and image settings.
// Every rule about what reacts lives in the view model.
Item {
    id: page
    property DisplaySettingsViewModel viewModel: DisplaySettingsViewModel {}
    readonly property var vm: viewModel

    NoConnectedDeviceView {
        anchors.fill: parent
        visible: !page.vm.picker.hasDisplays
    }

    Flickable {
        anchors.fill: parent
        visible: page.vm.picker.hasDisplays
        contentHeight: column.height + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            x: 32
            y: 24
            width: page.width - 64
            spacing: 16

            MonitorDisplaySelector { picker: page.vm.picker }

            SettingsCard {
                width: parent.width

                Text {
                    text: qsTrId("scene_mode")
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    color: AppTheme.textPrimary
                }
                Flow {
                    width: parent.width
                    spacing: 16
                    SceneModeOption { objectName: "scene_standard"; viewModel: page.vm; mode: 0; icon: "assets/images/svg/ic_standard.svg"; label: qsTrId("standard") }
                    SceneModeOption { objectName: "scene_text"; viewModel: page.vm; mode: 1; icon: "assets/images/svg/ic_text.svg"; label: qsTrId("text") }
                    SceneModeOption { objectName: "scene_game"; viewModel: page.vm; mode: 2; icon: "assets/images/svg/ic_game.svg"; label: qsTrId("game") }
                    SceneModeOption { objectName: "scene_movie"; viewModel: page.vm; mode: 3; icon: "assets/images/svg/ic_movie.svg"; label: qsTrId("movie") }
                    SceneModeOption { objectName: "scene_lowLatency"; viewModel: page.vm; mode: 4; icon: "assets/images/svg/ic_delay.svg"; label: "FPS" }
                    SceneModeOption { objectName: "scene_pcm"; viewModel: page.vm; mode: 5; icon: "assets/images/svg/ic_vivid.svg"; label: qsTrId("pcm") }
                }

                Grid {
                    columns: 2
                    columnSpacing: 32
                    rowSpacing: 8
                    SliderSetting { objectName: "slider_brightness"; label: qsTrId("brightness"); model: page.vm.brightness }
                    SliderSetting { objectName: "slider_contrast"; label: qsTrId("contrast"); model: page.vm.contrast }
                    SliderSetting { objectName: "slider_sharpness"; label: qsTrId("sharpness"); model: page.vm.sharpness }
                    SliderSetting { objectName: "slider_blueLight"; label: qsTrId("blue_light_filter"); model: page.vm.blueLightFilter }
                }

                Text {
                    text: qsTrId("color_mode")
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    color: AppTheme.textPrimary
                }
                Row {
                    spacing: 16
                    ColorModeOption { objectName: "color_srgb"; viewModel: page.vm; mode: 0; icon: "assets/images/svg/ic_srgb.svg"; label: "sRGB" }
                    ColorModeOption { objectName: "color_warm"; viewModel: page.vm; mode: 1; icon: "assets/images/svg/ic_warm.svg"; label: qsTrId("warm_tone") }
                    ColorModeOption { objectName: "color_cool"; viewModel: page.vm; mode: 2; icon: "assets/images/svg/ic_cold.svg"; label: qsTrId("cool_tone") }
                    ColorModeOption { objectName: "color_custom"; viewModel: page.vm; mode: 3; icon: "assets/images/svg/ic_custom.svg"; label: qsTrId("user_custom") }
                }

                Column {
                    spacing: 8
                    SliderSetting { objectName: "slider_red"; label: qsTrId("red"); model: page.vm.red }
                    SliderSetting { objectName: "slider_green"; label: qsTrId("green"); model: page.vm.green }
                    SliderSetting { objectName: "slider_blue"; label: qsTrId("blue"); model: page.vm.blue }
                }

                // Enumeration indices: AspectRatioType widescreen 0, fourThree 1;
                // HDRMode auto 0, hdr2084 1, off 2; DCRMode on 0, off 1.
                RadioSetting {
                    objectName: "radio_aspect"
                    title: qsTrId("aspect_ratio")
                    groupValue: page.vm.aspectRatio
                    options: [
                        RadioOption { label: qsTrId("widescreen"); value: 0 },
                        RadioOption { label: "4 : 3"; value: 1 }
                    ]
                    onChosen: (value) => page.vm.chooseAspectRatio(value)
                }
                RadioSetting {
                    objectName: "radio_hdr"
                    title: qsTrId("hdr")
                    groupValue: page.vm.hdrMode
                    options: [
                        RadioOption { label: qsTrId("hdr_auto"); value: 0 },
                        RadioOption { label: "2084"; value: 1 },
                        RadioOption { label: qsTrId("off"); value: 2 }
                    ]
                    onChosen: (value) => page.vm.chooseHdrMode(value)
                }
                RadioSetting {
                    objectName: "radio_dcr"
                    title: qsTrId("dynamic_contrast")
                    enabled: page.vm.dcrEnabled
                    groupValue: page.vm.dcrMode
                    options: [
                        RadioOption { label: qsTrId("on"); value: 0 },
                        RadioOption { label: qsTrId("off"); value: 1 }
                    ]
                    onChosen: (value) => page.vm.chooseDcrMode(value)
                }
            }
        }
    }
}
