import QtQuick
import QtQuick.Controls
import Tavrix

// A titled row of radio buttons; `chosen` reports the picked option's value.
Column {
    id: group
    property string title
    property list<RadioOption> options
    property var groupValue
    property bool enabled: true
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
            RadioButton {
                required property var modelData
                enabled: group.enabled
                checked: modelData.value === group.groupValue
                text: modelData.label
                font.family: AppTheme.fontFamily
                font.pixelSize: 14
                onClicked: group.chosen(modelData.value)
            }
        }
    }
}
