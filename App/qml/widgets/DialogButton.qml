import QtQuick
import QtQuick.Controls
import Tavrix

// A dialog's text button; `primary` fills it with the accent.
Button {
    id: button
    property bool primary: false
    implicitHeight: 36
    leftPadding: 16
    rightPadding: 16
    font.family: AppTheme.fontFamily
    font.pixelSize: 14
    contentItem: Text {
        text: button.text
        font: button.font
        color: button.primary ? "white" : AppTheme.textPrimary
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: 8
        color: button.primary ? AppTheme.accent : (button.hovered ? "#F0F1F5" : "white")
        border.color: button.primary ? AppTheme.accent : "#DCDFE6"
    }
}
