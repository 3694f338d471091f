import QtQuick
import Tavrix

// The shell's dialogs over every screen; present while the root lives.
// They are built off the first frame, by file name so that even their
// imports load later: the window shows without waiting for them.
Item {
    Component.onCompleted: DialogHub.setHostPresent(true)
    Component.onDestruction: DialogHub.setHostPresent(false)

    Loader {
        anchors.fill: parent
        asynchronous: true
        source: "CloseConfirmDialog.qml"
    }
    Loader {
        anchors.fill: parent
        asynchronous: true
        source: "AppAboutDialog.qml"
    }
}
