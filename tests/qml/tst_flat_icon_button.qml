import QtQuick
import QtQuick.Controls.Fusion as Fusion
import QtTest
import Tavrix

// FlatIconButton stands in for the Fusion style's flat Button with an icon
// beside its text: it must draw the same pixels at rest, hovered, pressed and
// focused from the keyboard, and click from the mouse and the keyboard.
Item {
    id: root
    width: 300
    height: 120

    component Reference: Fusion.Button {
        flat: true
        hoverEnabled: true
        icon.source: "image://svg/assets/images/svg/ic_settings.svg"
        text: "Modify"
        font.family: AppTheme.fontFamily
        font.pixelSize: 12
    }

    Reference {
        id: reference
        x: 10.5
        y: 10
    }
    FlatIconButton {
        id: button
        x: 10.5
        y: 60
        hoverEnabled: true
        icon.source: "image://svg/assets/images/svg/ic_settings.svg"
        text: "Modify"
        font.family: AppTheme.fontFamily
        font.pixelSize: 12
    }

    SignalSpy {
        id: clicks
        target: button
        signalName: "clicked"
    }

    TestCase {
        name: "FlatIconButton"
        when: windowShown

        function cleanup() {
            mouseMove(root, root.width - 1, root.height - 1)
            root.forceActiveFocus()
            clicks.clear()
        }

        // Grabs `item` in a state: `enter` puts it there, `leave` takes it out.
        function grabIn(item, enter, leave) {
            enter(item)
            waitForRendering(item)
            const image = grabImage(item)
            leave(item)
            return image
        }

        function differingPixels(a, b) {
            let count = 0
            for (let y = 0; y < a.height; ++y) {
                for (let x = 0; x < a.width; ++x) {
                    if (!Qt.colorEqual(a.pixel(x, y), b.pixel(x, y)))
                        ++count
                }
            }
            return count
        }

        function test_drawsAsTheFusionFlatButton_data() {
            const none = item => {}
            return [
                { tag: "at rest", enter: none, leave: none, panel: false },
                { tag: "hovered", enter: item => mouseMove(item, 20, 10), leave: item => mouseMove(root, 299, 119), panel: true },
                { tag: "pressed", enter: item => mousePress(item, 20, 10), leave: item => mouseRelease(item, 20, 10), panel: true },
                { tag: "keyboard focus", enter: item => item.forceActiveFocus(Qt.TabFocusReason),
                  leave: item => root.forceActiveFocus(), panel: true },
            ]
        }

        function test_drawsAsTheFusionFlatButton(data) {
            tryCompare(button.contentItem.children[0], "status", Image.Ready)
            tryCompare(reference.contentItem.children[0], "status", Image.Ready)
            compare(button.width, reference.width)
            compare(button.height, reference.height)
            const expected = grabIn(reference, data.enter, data.leave)
            let panelShown = false
            const actual = grabIn(button, item => { data.enter(item); panelShown = item.background.visible }, data.leave)
            compare(panelShown, data.panel, "the panel shows only when hovered, pressed or focused")
            compare(differingPixels(actual, expected), 0)
        }

        function test_clicksFromMouseAndKeyboard() {
            mouseClick(button)
            compare(clicks.count, 1)
            button.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            compare(clicks.count, 2)
            mousePress(button)
            mouseMove(root, 299, 119)
            mouseRelease(root, 299, 119)
            compare(clicks.count, 2, "a press released outside is no click")
        }
    }
}
