import QtQuick

// Over the picture: a tap anywhere selects the display under it, and each
// display's own area tracks hover (tinted) and clicks.
Item {
    id: layer
    required property var layout

    MouseArea {
        anchors.fill: parent
        onPressed: (mouse) => { layer.layout.pressAt(mouse.x, mouse.y); mouse.accepted = false }
    }

    Repeater {
        model: layer.layout.items
        Rectangle {
            required property var modelData
            required property int index
            objectName: "displayArea" + index
            x: modelData.x
            y: modelData.y
            width: modelData.width
            height: modelData.height
            radius: 4
            color: modelData.tint

            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onEntered: layer.layout.enter(index)
                onExited: layer.layout.leave(index)
                onClicked: layer.layout.click(index)
            }
        }
    }
}
