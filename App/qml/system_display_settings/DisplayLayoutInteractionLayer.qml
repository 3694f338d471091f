import QtQuick

// Over the picture: a tap anywhere selects the display under it, and each
// display's own area tracks hover (tinted) and clicks.
Item {
    id: interaction
    required property var layout

    MouseArea {
        anchors.fill: parent
        onPressed: (mouse) => { interaction.layout.pressAt(mouse.x, mouse.y); mouse.accepted = false }
    }

    Repeater {
        model: interaction.layout.items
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
                onEntered: interaction.layout.enter(index)
                onExited: interaction.layout.leave(index)
                onClicked: interaction.layout.click(index)
            }
        }
    }
}
