import QtQuick
import QtTest
import Tavrix

Item {
    id: root
    width: 1200
    height: 800

    property int buttonClicks: 0

    MouseArea {
        id: screenButton
        x: 500
        y: 300
        width: 200
        height: 60
        onClicked: root.buttonClicks += 1
    }

    ToastLayer {
        id: layer
        anchors.fill: parent
    }

    TestCase {
        name: "SimpleToast"
        when: windowShown

        function cleanup() { ToastHub.dismiss() }

        function test_aSecondToastReplacesTheFirst() {
            ToastHub.show("first", 3)
            ToastHub.show("second", 0)
            const text = findChild(layer, "toastText")
            compare(text.text, "second")
            verify(ToastHub.visible)
            // There is one toast in the layer, showing the newest message.
            compare(findChild(layer, "simpleToast").message, "second")
        }

        function test_aClickOnTheScreenOnlyDismissesTheToast() {
            ToastHub.show("hello", 3)
            verify(ToastHub.visible)
            mouseClick(screenButton)
            compare(root.buttonClicks, 0)
            compare(ToastHub.visible, false)
            mouseClick(screenButton)
            compare(root.buttonClicks, 1)
        }

        function test_theToastSitsAtTheTopCentre() {
            ToastHub.show("centred", 0)
            const toast = findChild(layer, "simpleToast")
            tryCompare(toast, "y", 60)
            compare(Math.round(toast.x + toast.width / 2), 600)
            verify(toast.width >= 200 && toast.width <= 400)
        }
    }
}
