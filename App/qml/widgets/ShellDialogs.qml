import QtQuick
import Tavrix

// The shell's dialogs over every screen; present while the root lives.
Item {
    Component.onCompleted: DialogHub.setHostPresent(true)
    Component.onDestruction: DialogHub.setHostPresent(false)

    CloseConfirmDialog { anchors.fill: parent }
    AppAboutDialog { anchors.fill: parent }
}
