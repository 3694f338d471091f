import QtQuick
import QtTest
import Tavrix

Item {
    id: root
    width: 1200
    height: 800

    Item {
        id: overlay
        anchors.fill: parent
        z: 10
    }

    // A short window: 300 high.
    Item {
        id: shortOverlay
        width: 1200
        height: 300
        z: 10
    }

    Component {
        id: longDropdownComponent
        CustomDropdownMenu {
            items: Array.from({ length: 12 }, (_, i) => ({ value: i + 1, text: "mode " + (i + 1) }))
            value: 12
        }
    }

    Component {
        id: dropdownComponent
        CustomDropdownMenu {
            items: [{ value: 1, text: "1920 x 1080" }, { value: 2, text: "2560 x 1600" }, { value: 3, text: "3840 x 2400" }]
            value: 2
        }
    }

    TestCase {
        name: "CustomDropdownMenu"
        when: windowShown

        function init() { DropdownMenus.overlay = overlay }

        function open(dropdown) {
            const button = findChild(dropdown, "dropdownButton")
            mouseClick(button)
            tryCompare(dropdown, "isOpen", true)
            return findChild(DropdownMenus.overlay, "dropdownPanel")
        }

        function test_unmatchedValueShowsThePlaceholder() {
            const dropdown = createTemporaryObject(dropdownComponent, root, { value: 99 })
            compare(findChild(dropdown, "dropdownText").text, "Please select")
            dropdown.value = 3
            compare(findChild(dropdown, "dropdownText").text, "3840 x 2400")
        }

        function test_opensAboveNearTheBottom() {
            // Button top 640: 104 below (< 150), 624 above (> 200).
            const dropdown = createTemporaryObject(dropdownComponent, root, { x: 300, y: 640 })
            const panel = open(dropdown)
            verify(panel)
            verify(dropdown.menuAbove)
            tryCompare(panel, "y", 640 - 3 * 32 - 4)
            compare(panel.x, 300)
            compare(panel.height, 3 * 32)
        }

        function test_opensBelowNearTheTop() {
            const dropdown = createTemporaryObject(dropdownComponent, root, { x: 40, y: 100 })
            const panel = open(dropdown)
            verify(!dropdown.menuAbove)
            tryCompare(panel, "y", 100 + 40)
        }

        function test_aLongMenuStaysInsideAShortWindowAndShowsTheCurrentItem() {
            // Button top 150 of 300: neither side has the room the rule wants.
            DropdownMenus.overlay = shortOverlay
            const dropdown = createTemporaryObject(longDropdownComponent, root, { x: 40, y: 150 })
            const panel = open(dropdown)
            tryCompare(panel, "y", dropdown.menuY)
            verify(panel.y >= 0, "the menu starts inside the window")
            verify(panel.y + panel.height <= shortOverlay.height, "the menu ends inside the window: " + (panel.y + panel.height))
            verify(panel.height >= 32, "at least one item shows")
            const list = findChild(shortOverlay, "dropdownList")
            verify(list.contentY + list.height >= 12 * 32 - 0.5, "the current (last) item is scrolled into view")
        }

        function test_choosingAnItemReportsItAndCloses() {
            const dropdown = createTemporaryObject(dropdownComponent, root, { x: 40, y: 100 })
            const chosen = signalSpy.createObject(dropdown, { target: dropdown, signalName: "valueChosen" })
            const panel = open(dropdown)
            tryCompare(panel, "y", 140)
            mouseClick(panel, 20, 32 * 2 + 16)
            compare(chosen.count, 1)
            compare(chosen.signalArguments[0][0], 3)
            compare(dropdown.isOpen, false)
        }

        function test_aClickOutsideCloses() {
            const dropdown = createTemporaryObject(dropdownComponent, root, { x: 40, y: 100 })
            open(dropdown)
            mouseClick(overlay, 900, 700)
            compare(dropdown.isOpen, false)
        }

        function test_noItemsNoMenu() {
            const dropdown = createTemporaryObject(dropdownComponent, root, { items: [], x: 40, y: 100 })
            mouseClick(findChild(dropdown, "dropdownButton"))
            compare(dropdown.isOpen, false)
        }

        function test_closeAllClosesEveryOpenMenu() {
            const first = createTemporaryObject(dropdownComponent, root, { x: 40, y: 100 })
            const second = createTemporaryObject(dropdownComponent, root, { x: 600, y: 100 })
            first.openMenu()
            second.openMenu()
            compare(DropdownMenus.openCount, 2)
            DropdownMenus.closeAll()
            compare(first.isOpen, false)
            compare(second.isOpen, false)
            compare(DropdownMenus.openCount, 0)
        }

        function test_withoutAnOverlayNothingOpens() {
            DropdownMenus.overlay = null
            const dropdown = createTemporaryObject(dropdownComponent, root, { x: 40, y: 100 })
            ignoreWarning("CustomDropdownMenu: No Overlay found, cannot open menu")
            dropdown.openMenu()
            compare(dropdown.isOpen, false)
        }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
