import QtQuick

// Tracks whether the pointer is over it; the content binds to `hovered`.
Item {
    id: widget
    readonly property bool hovered: area.containsMouse
    property alias cursorShape: area.cursorShape
    default property alias content: holder.data

    Item {
        id: holder
        anchors.fill: parent
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
    }
}
