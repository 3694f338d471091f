import QtQuick
import Tavrix

// One row of the touch gestures section, drawn as its GestureSettingRow
// says: a switch, a slider or a choice, indented under the switch it
// depends on, greyed and inert while the row is disabled.
Item {
    id: view
    required property GestureSettingRow modelData
    readonly property GestureSettingRow row: modelData
    width: parent ? parent.width : 0
    height: 40

    Loader {
        x: view.row.indented ? 24 : 0
        width: view.width - x
        height: view.height
        sourceComponent: view.row.kind === GestureSettingRow.Slider ? sliderRow
                       : view.row.kind === GestureSettingRow.Choice ? choiceRow : toggleRow
    }

    Component {
        id: toggleRow
        SettingRow {
            label: qsTrId(view.row.labelId)
            enabled: view.row.enabled
            ToggleSwitch {
                objectName: view.row.name
                checkable: false
                checked: view.row.checked
                onClicked: view.row.toggle()
            }
        }
    }

    Component {
        id: sliderRow
        SliderSetting {
            id: slider
            objectName: view.row.name
            label: qsTrId(view.row.labelId)
            model: view.row.slider
            labelWidth: 200
            valueWidth: 64
            trackWidth: Math.max(120, Math.min(400, view.width - 24 - labelWidth - valueWidth - 2 * spacing))
            thumbRadius: 7
        }
    }

    Component {
        id: choiceRow
        SettingRow {
            label: qsTrId(view.row.labelId)
            enabled: view.row.enabled
            Row {
                spacing: 24
                Repeater {
                    model: view.row.choices
                    AppRadioButton {
                        required property var modelData
                        required property int index
                        objectName: view.row.name + "_" + index
                        current: index === view.row.currentChoice
                        text: qsTrId(modelData.labelId)
                        onClicked: view.row.choose(index)
                    }
                }
            }
        }
    }
}
