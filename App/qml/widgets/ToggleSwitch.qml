import QtQuick
import QtQuick.Controls
import Tavrix

// An on/off switch in the application's look: a pill filled with the accent
// when on, its knob sliding to the side of the state.
Switch {
    id: control
    implicitWidth: 44
    implicitHeight: 24
    padding: 0
    indicator: Rectangle {
        implicitWidth: 44
        implicitHeight: 24
        radius: height / 2
        opacity: control.enabled ? 1 : 0.4
        color: control.checked ? AppTheme.accent : "#DCDFE6"
        Rectangle {
            width: 20
            height: 20
            radius: 10
            y: 2
            x: control.checked ? parent.width - width - 2 : 2
            color: "white"
            Behavior on x { NumberAnimation { duration: 120 } }
        }
    }
    contentItem: Item {}
}
