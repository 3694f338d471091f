import QtQuick
import QtQuick.Controls
import Tavrix

// A dialog's text button; `primary` fills it with the accent, `warning`
// with the warning red (a step that cannot be undone).
Button {
    id: button
    property bool primary: false
    property bool warning: false
    readonly property bool filled: primary || warning
    readonly property color fill: warning ? "#FF4D4F" : AppTheme.accent
    implicitHeight: 36
    leftPadding: 16
    rightPadding: 16
    font.family: AppTheme.fontFamily
    font.pixelSize: 14
    contentItem: Text {
        text: button.text
        font: button.font
        color: button.filled ? "white" : AppTheme.textPrimary
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: 8
        implicitWidth: 80
        color: button.filled ? button.fill : (button.hovered ? "#F0F1F5" : "white")
        border.color: button.filled ? button.fill : "#DCDFE6"
    }
}
