import QtQuick
import QtQuick.Controls.Fusion as Fusion
import QtTest
import Tavrix

// LoadingSpinner builds its busy indicator (and with it the Controls style)
// only while it runs, from a file beside it, whichever file uses it.
Item {
    width: 200
    height: 100

    LoadingSpinner {
        id: spinner
    }
    Fusion.BusyIndicator {
        id: reference
        visible: false
    }

    TestCase {
        name: "LoadingSpinner"
        when: windowShown

        function test_indicatorExistsOnlyWhileRunning() {
            compare(spinner.item, null, "nothing is built while it does not run")
            spinner.running = true
            tryCompare(spinner, "status", Loader.Ready)
            verify(spinner.item instanceof Fusion.BusyIndicator)
            verify(spinner.item.running)
            verify(spinner.visible)
            compare(spinner.width, reference.implicitWidth)
            compare(spinner.height, reference.implicitHeight)
            spinner.running = false
            compare(spinner.item, null)
            verify(!spinner.visible)
        }
    }
}
