import QtQuick
import QtQuick.Templates as T
import Tavrix

// Root of the interface. Screens are laid out in design units, 1200 x 800 at
// scale 1; the canvas is scaled so that the design fits the window, and grows
// in design units in the other direction, so the window is filled at every
// size: the pages' backgrounds, the navigation column and the content area
// take the space, never a band. The route stack, the dropdown overlay layer,
// the toast layer and the shell dialogs sit on that canvas.
Item {
    id: root
    readonly property string title: "Tavrix"
    readonly property real designWidth: 1200
    readonly property real designHeight: 800
    readonly property real designScale: width > 0 && height > 0
                                        ? Math.min(width / designWidth, height / designHeight) : 1

    Item {
        id: canvas
        objectName: "designCanvas"
        width: root.width > 0 ? root.width / root.designScale : root.designWidth
        height: root.height > 0 ? root.height / root.designScale : root.designHeight
        transformOrigin: Item.TopLeft
        scale: root.designScale

        Rectangle {
            anchors.fill: parent
            color: AppTheme.background
        }

        RouteStack {
            id: routes
            objectName: "routes"
            anchors.fill: parent
            initialItem: AppRouter.pageOf(AppRouter.currentRoute)

            Connections {
                target: AppRouter
                function onPushRequested(page) { routes.push(page) }
                function onPopRequested() { routes.pop() }
                function onPopToRequested(depth) { routes.pop(routes.get(depth - 1, T.StackView.ForceLoad)) }
            }
        }

        Item {
            id: overlayLayer
            objectName: "overlayLayer"
            anchors.fill: parent
            z: 10
            Component.onCompleted: DropdownMenus.overlay = overlayLayer
        }

        ToastLayer {
            anchors.fill: parent
            z: 20
        }

        ShellDialogs {
            anchors.fill: parent
            z: 30
        }
    }
}
