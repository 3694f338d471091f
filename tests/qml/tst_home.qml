import QtQuick
import QtTest
import Tavrix

Item {
    id: root
    width: 1200
    height: 800

    HomePage {
        id: home
        anchors.fill: parent
    }

    TestCase {
        name: "HomePage"
        when: windowShown

        function items() {
            return [findChild(home, "navSystemDisplay"), findChild(home, "navMonitor"), findChild(home, "navOther")]
        }

        function test_navigationColumnIs240Wide() {
            compare(findChild(home, "navigation").width, 240)
        }

        function test_selectingAnItemMarksOnlyThatItem_data() {
            return [
                { tag: "monitor settings", index: 1, page: 1 },
                { tag: "other settings", index: 2, page: 3 },
                { tag: "system display settings", index: 0, page: 0 },
            ]
        }

        function test_selectingAnItemMarksOnlyThatItem(data) {
            const all = items()
            mouseClick(all[data.index])
            compare(home.viewModel.controller.currentPage, data.page)
            const content = findChild(home, "content")
            tryCompare(content, "status", Loader.Ready, 5000, "the page's screen loads into the content area")
            verify(content.item !== null)
            for (let i = 0; i < all.length; ++i) {
                const selected = i === data.index
                compare(all[i].selected, selected, all[i].objectName)
                compare(Qt.colorEqual(findChild(all[i], "navText").color, AppTheme.accent), selected)
                compare(findChild(all[i], "navText").font.weight, selected ? Font.DemiBold : Font.Normal)
                compare(Qt.colorEqual(findChild(all[i], "navIcon").color, AppTheme.accent), selected)
                compare(Qt.colorEqual(all[i].color, AppTheme.accentAlpha(26)), selected)
            }
        }
    }
}
