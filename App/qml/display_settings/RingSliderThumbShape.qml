import QtQuick

// The slider thumb: a white disc under a ring in the track colour.
Item {
    id: thumb
    property real radius: 10.0
    property real ringWidth: 3.0
    property color ringColor: "#1677FF"
    readonly property real discRadius: Math.max(0, Math.min(radius, radius - ringWidth / 2 + 1))

    width: radius * 2
    height: radius * 2

    Rectangle {
        anchors.centerIn: parent
        width: thumb.discRadius * 2
        height: width
        radius: width / 2
        color: "white"
    }
    Rectangle {
        anchors.centerIn: parent
        width: thumb.radius * 2
        height: width
        radius: width / 2
        color: "transparent"
        border.width: thumb.ringWidth
        border.color: thumb.ringColor
    }
}
