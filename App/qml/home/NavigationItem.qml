import QtQuick
import Tavrix

// One entry of the home screen's navigation column; the selected one is
// marked with the accent (background at 10 %, text and icon).
Rectangle {
    id: item
    property string text
    property string icon
    property bool selected: false
    signal clicked()

    width: 208
    height: 44
    radius: 8
    color: selected ? AppTheme.accentAlpha(26) : (hover.containsMouse ? "#F5F6FA" : "transparent")

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        SvgGenImage {
            objectName: "navIcon"
            width: 20
            height: 20
            path: item.icon
            color: item.selected ? AppTheme.accent : AppTheme.iconIdle
        }
        Text {
            objectName: "navText"
            text: item.text
            font.family: AppTheme.fontFamily
            font.pixelSize: 14
            font.weight: item.selected ? Font.DemiBold : Font.Normal
            color: item.selected ? AppTheme.accent : AppTheme.textPrimary
        }
    }

    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true
        onClicked: item.clicked()
    }
}
