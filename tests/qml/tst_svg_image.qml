import QtQuick
import QtTest
import Tavrix

// Vector icons reach the screen: drawn by the image provider, tinted, and
// uploaded as textures of their own.
Item {
    id: root
    width: 200
    height: 100

    SvgGenImage {
        id: tinted
        width: 40
        height: 40
        path: "assets/images/svg/ic_settings.svg"
        color: "#ff0000"
    }
    SvgGenImage {
        id: missing
        x: 100
        width: 40
        height: 40
        path: "assets/images/svg/no_such_icon.svg"
    }

    TestCase {
        name: "SvgGenImage"
        when: windowShown

        function test_aTintedIconIsDrawnInItsColour() {
            tryCompare(tinted, "status", Image.Ready, 5000)
            compare(tinted.sourceSize, Qt.size(40, 40))
            waitForRendering(tinted)
            const image = grabImage(tinted)
            // On the window's white: the tint where the shape is, white
            // around it, and their blend along the antialiased edges.
            let red = 0
            let other = 0
            for (let y = 0; y < 40; ++y) {
                for (let x = 0; x < 40; ++x) {
                    const p = image.pixel(x, y)
                    if (p.r > 0.9 && p.g < 0.1 && p.b < 0.1)
                        ++red
                    else if (p.r < 0.9 || Math.abs(p.g - p.b) > 0.05)
                        ++other
                }
            }
            verify(red > 40, "the icon's shape is drawn in the tint, " + red + " pixels")
            compare(other, 0, "nothing in any other colour")
        }

        function test_aMissingAssetEndsInAnError() {
            tryCompare(missing, "status", Image.Error, 5000)
        }
    }
}
