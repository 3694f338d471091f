import QtQuick
import Tavrix

// The arrangement of all displays to scale, from the layout model's items.
Item {
    id: painter
    required property var layout

    Repeater {
        model: painter.layout.items
        Rectangle {
            required property var modelData
            x: modelData.x
            y: modelData.y
            width: modelData.width
            height: modelData.height
            radius: 5
            color: modelData.fill

            Text {
                anchors.centerIn: parent
                width: parent.width - 8
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: modelData.label
                font.family: AppTheme.fontFamily
                font.pixelSize: 22
                color: modelData.textColor
            }
            Rectangle {
                visible: modelData.isMain
                x: modelData.badgeX - modelData.x
                y: modelData.badgeY - modelData.y
                width: modelData.badgeWidth
                height: modelData.badgeHeight
                radius: 2
                color: "#4096FF"
                Text {
                    anchors.centerIn: parent
                    text: qsTrId("main_display_label")
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 8
                    color: "white"
                }
            }
        }
    }
}
