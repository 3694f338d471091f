import QtQuick
import QtQuick.Templates as T
import Tavrix

// Root of the interface. Screens are laid out on a 1200 x 800 design canvas
// scaled to the window; the route stack, the dropdown overlay layer, the
// toast layer and the shell dialogs sit on that canvas.
Item {
    id: root
    readonly property string title: "Tavrix"
    readonly property real designWidth: 1200
    readonly property real designHeight: 800

    Item {
        id: canvas
        objectName: "designCanvas"
        width: root.designWidth
        height: root.designHeight
        transformOrigin: Item.TopLeft
        scale: Math.min(root.width / root.designWidth, root.height / root.designHeight)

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
