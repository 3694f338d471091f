import QtQuick
import Tavrix

// The way into the live touch view from a settings card: a row with its
// button, the view's model (it lives as long as the page) and the view.
Item {
    id: entry
    // False once the page has left the window (it is released a moment later).
    property bool pageShown: true
    readonly property alias viewModel: liveView
    width: parent ? parent.width : 0
    height: row.height

    TouchLiveViewModel { id: liveView }

    SettingRow {
        id: row
        width: entry.width
        label: qsTrId("touch_live_view_label")
        DialogButton {
            objectName: "touchLiveViewButton"
            text: qsTrId("touch_live_open")
            onClicked: liveView.open()
        }
    }

    TouchLiveViewDialog {
        viewModel: liveView
        pageShown: entry.pageShown
    }
}
