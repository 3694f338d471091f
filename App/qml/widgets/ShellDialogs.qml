import QtQuick
import Tavrix

// The shell's dialogs over every screen; present while the root lives.
// Each is built the first time it is asked for and kept from then on: most
// sessions never show either, and their imports (the Controls style,
// Layouts) then never load. What is asked is the hub's state, set before
// the dialog exists; the dialog binds to it once built, so a question asked
// before is shown as soon as it is.
Item {
    Component.onCompleted: DialogHub.setHostPresent(true)
    Component.onDestruction: DialogHub.setHostPresent(false)

    // Built off the UI thread while `wanted` holds, then kept.
    component BuiltWhenWanted: Loader {
        required property bool wanted
        property bool built: false
        anchors.fill: parent
        asynchronous: true
        active: wanted || built
        onLoaded: built = true
    }

    BuiltWhenWanted {
        wanted: DialogHub.closeDialogOpen
        source: "CloseConfirmDialog.qml"
    }
    BuiltWhenWanted {
        wanted: DialogHub.aboutOpen
        source: "AppAboutDialog.qml"
    }
}
