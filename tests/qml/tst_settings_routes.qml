import QtQuick
import QtTest
import Tavrix

// From the home screen in the application's root: the gear opens the
// settings screen bound to the registry's controller, its feedback button
// the feedback form with a controller of its own, and the back arrows lead
// back, releasing the feedback form's controller.
Item {
    id: root
    width: 1200
    height: 800

    TouchApp {
        id: app
        anchors.fill: parent
    }

    // The registry's controllers, read as a page reads them.
    QtObject {
        id: registry
        readonly property SettingsViewModel settingsViewModel: SettingsViewModel {}
        readonly property FeedBackViewModel feedbackViewModel: FeedBackViewModel {}
        readonly property var settings: settingsViewModel.controller
        readonly property var feedback: feedbackViewModel.controller
    }

    TestCase {
        name: "SettingsRoutes"
        when: windowShown

        property var routes: null

        function initTestCase() {
            routes = findChild(app, "routes")
            // Pages change at once: no transition to wait for.
            routes.pushEnter = null
            routes.pushExit = null
            routes.popEnter = null
            routes.popExit = null
        }

        // A test that failed half-way leaves no route behind for the next.
        function cleanup() {
            AppRouter.popUntil("/home")
            ToastHub.dismiss()
        }

        function test_gearSettingsFeedbackAndBack() {
            compare(AppRouter.currentRoute, "/home")
            mouseClick(findChild(routes.currentItem, "settingsButton"))
            compare(AppRouter.currentRoute, "/settings")
            compare(routes.depth, 2)
            const settings = routes.currentItem
            verify(registry.settings !== null)
            compare(settings.controller, registry.settings)
            verify(registry.settings.appVersion !== "")
            compare(findChild(settings, "softwareVersion").text,
                    qsTrId("software_version") + "v" + registry.settings.appVersion)

            verify(registry.feedback === null)
            mouseClick(findChild(settings, "feedbackButton"))
            compare(AppRouter.currentRoute, "/feedback")
            const feedback = routes.currentItem
            verify(registry.feedback !== null)
            compare(feedback.controller, registry.feedback)
            compare(findChild(feedback, "feedbackCount").text, "0/300")

            mouseClick(findChild(feedback, "backButton"))
            compare(AppRouter.currentRoute, "/settings")
            compare(routes.currentItem, settings)
            verify(registry.feedback === null, "the feedback form's controller goes with its route")

            mouseClick(findChild(settings, "backButton"))
            compare(AppRouter.currentRoute, "/home")
            compare(routes.depth, 1)
            verify(registry.settings !== null, "the settings controller stays with the home route")

            // Reopened, the screen is bound to the same controller. Last, as
            // a closing menu's layer takes clicks while it fades out.
            const controller = registry.settings
            mouseClick(findChild(routes.currentItem, "settingsButton"))
            compare(routes.currentItem.controller, controller)
            // The exit action is chosen in the shared dropdown.
            const selector = findChild(routes.currentItem, "exitActionSelector")
            const items = registry.settings.exitActionItems
            compare(items.length, 3)
            verify(registry.settings.exitAction !== 2)
            compare(findChild(selector, "dropdownText").text, items[registry.settings.exitAction].text)
            mouseClick(findChild(selector, "dropdownButton"))
            verify(selector.isOpen)
            mouseClick(findChild(selector, "dropdownPanel"), 20, 2 * 32 + 16)
            compare(registry.settings.exitAction, 2)
            compare(findChild(selector, "dropdownText").text, items[2].text)
            verify(!selector.isOpen)
        }

        function test_aSettingsToastReachesTheToastLayer() {
            mouseClick(findChild(routes.currentItem, "settingsButton"))
            const settings = routes.currentItem
            compare(settings.controller, registry.settings)
            ToastHub.dismiss()
            // No host answers launch at login here: the switch reports the failure.
            const autoStart = findChild(settings, "autoStartSwitch")
            compare(autoStart.checked, false, "enabling it failed at the first start as well")
            mouseClick(autoStart)
            tryCompare(ToastHub, "visible", true)
            compare(autoStart.checked, false, "the switch shows the controller's state")
            compare(ToastHub.type, ToastHub.ToastType.error)
            verify(ToastHub.message !== "")
            compare(findChild(app, "toastText").text, ToastHub.message)
        }
    }
}
