import QtQuick

// Root of the interface. Screens are laid out on a 1200 x 800 design canvas
// and scaled to the window.
Item {
    id: root
    readonly property real designWidth: 1200
    readonly property real designHeight: 800

    Item {
        id: canvas
        width: root.designWidth
        height: root.designHeight
        transformOrigin: Item.TopLeft
        scale: Math.min(root.width / root.designWidth, root.height / root.designHeight)

        Rectangle {
            anchors.fill: parent
            color: "#F5F6FA"
        }

        Text {
            anchors.centerIn: parent
            text: "TAVRIX"
            font.pixelSize: 48
            font.bold: true
            color: "#1F2329"
        }
    }
}
