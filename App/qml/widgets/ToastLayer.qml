import QtQuick
import Tavrix

// SimpleToast's overlay: the current toast at the top centre. While a toast
// shows, a click anywhere only dismisses it and never reaches the screen.
Item {
    id: toastLayer
    Component.onCompleted: ToastHub.setHostPresent(true)
    Component.onDestruction: ToastHub.setHostPresent(false)

    MouseArea {
        objectName: "toastClickCatcher"
        anchors.fill: parent
        enabled: ToastHub.visible
        visible: ToastHub.visible
        onPressed: (mouse) => { mouse.accepted = true; ToastHub.dismiss() }
    }

    SimpleToast {
        id: toast
        objectName: "simpleToast"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 60 + offset
        message: ToastHub.message
        iconPath: ToastHub.iconPath
        iconColor: ToastHub.iconColor
        shown: ToastHub.visible
    }
}
