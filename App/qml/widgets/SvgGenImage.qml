import QtQuick

// A vector image asset drawn contained and centred in its box, tinted with
// `color` (source-in) when one is given.
Image {
    id: image
    property string path
    property color color: "transparent"

    // Drawn off the UI thread (the provider keeps no state), so screens show
    // without waiting for their icons.
    asynchronous: true
    fillMode: Image.PreserveAspectFit
    sourceSize: Qt.size(width, height)
    source: path === "" ? ""
        : "image://svg/" + path + (image.color.a > 0 ? "?color=" + encodeURIComponent(image.color.toString()) : "")
}
