import QtQuick
import QtQuick.Templates as T
import Tavrix

// A check box in the application's look: a rounded square filled with the
// accent and a white tick when checked, its text beside it.
T.CheckBox {
    id: control
    implicitWidth: implicitIndicatorWidth + spacing + implicitContentWidth
    implicitHeight: Math.max(implicitIndicatorHeight, implicitContentHeight)
    spacing: 8
    font.family: AppTheme.fontFamily
    font.pixelSize: 14

    indicator: Rectangle {
        implicitWidth: 16
        implicitHeight: 16
        y: (control.height - height) / 2
        radius: 4
        color: control.checked ? AppTheme.accent : "white"
        border.width: 1
        border.color: control.checked ? AppTheme.accent : (control.hovered ? AppTheme.accent : AppTheme.iconIdle)
        opacity: control.enabled ? 1 : 0.4
        Text {
            anchors.centerIn: parent
            visible: control.checked
            text: "✓"
            font.pixelSize: 12
            font.bold: true
            color: "white"
        }
    }
    contentItem: Text {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        font: control.font
        color: control.enabled ? AppTheme.textPrimary : AppTheme.iconIdle
        verticalAlignment: Text.AlignVCenter
    }
}
