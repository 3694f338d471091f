import QtQuick
import QtQuick.Templates as T
import Tavrix

// A radio button in the application's look: a white circle whose thick
// accent ring marks the current choice, its text beside it. It shows the
// state it is given; a click only reports itself (`clicked`).
T.AbstractButton {
    id: control
    property bool current: false
    implicitWidth: implicitContentWidth
    implicitHeight: Math.max(16, implicitContentHeight)
    font.family: AppTheme.fontFamily
    font.pixelSize: 14

    contentItem: Row {
        spacing: 8
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            radius: 8
            color: "white"
            border.width: control.current ? 5 : 1
            border.color: control.current ? (control.enabled ? AppTheme.accent : "#D9D9D9")
                                          : (control.enabled && control.hovered ? AppTheme.accent : AppTheme.iconIdle)
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: control.font
            color: control.enabled ? AppTheme.textPrimary : AppTheme.iconIdle
        }
    }
}
