import QtQuick
import Tavrix

// A square mode tile: icon above label, coloured by `colors` (a TileColors
// chosen by the view model for the tile's state); clickable while enabled.
HoverAbleWidget {
    id: tile
    property string icon
    property string label
    property bool isEnabled: true
    property var colors
    signal tapped()

    width: 116
    height: 116
    cursorShape: isEnabled ? Qt.PointingHandCursor : Qt.ArrowCursor

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: tile.colors.background
        border.width: 1
        border.color: tile.colors.border
        Behavior on color { ColorAnimation { duration: 200 } }

        Column {
            anchors.centerIn: parent
            spacing: 10
            SvgGenImage {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40
                height: 40
                path: tile.icon
                color: tile.colors.foreground
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: tile.label
                font.family: AppTheme.fontFamily
                font.pixelSize: 14
                color: tile.colors.foreground
                Behavior on color { ColorAnimation { duration: 200 } }
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        enabled: tile.isEnabled
        onClicked: tile.tapped()
    }
}
