import QtQuick
import Tavrix

// A titled row of radio buttons; `chosen` reports the picked option's value.
// Disabled (Item.enabled false), the buttons do not react and the texts grey.
Column {
    id: group
    property string title
    property list<RadioOption> options
    property var groupValue
    signal chosen(var value)
    spacing: 8

    Text {
        text: group.title
        font.family: AppTheme.fontFamily
        font.pixelSize: 14
        font.weight: Font.Medium
        color: group.enabled ? AppTheme.textPrimary : AppTheme.iconIdle
    }
    Row {
        spacing: 24
        Repeater {
            model: group.options
            AppRadioButton {
                required property var modelData
                // Shows the controller's value; a click only reports the choice.
                current: modelData.value === group.groupValue
                text: modelData.label
                onClicked: group.chosen(modelData.value)
            }
        }
    }
}
