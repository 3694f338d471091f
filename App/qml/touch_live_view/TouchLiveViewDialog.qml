import QtQuick
import Tavrix

// The live touch view, open while its model says so: the panel picture with
// the contacts, the report rate and rotation, the recent gestures, and the
// copy for a bug report. Drawn in the window's overlay layer, so it covers
// the whole window; it belongs to the page and goes with it.
Item {
    id: dialog
    required property var viewModel
    property bool pageShown: true
    parent: DropdownMenus.overlay
    anchors.fill: parent
    visible: pageShown && viewModel.isOpen

    DialogScrim {
        anchors.fill: parent
        onOutsideClicked: dialog.viewModel.close()
    }

    Rectangle {
        objectName: "touchLiveViewDialog"
        anchors.centerIn: parent
        width: Math.min(900, dialog.width - 64)
        height: Math.min(640, dialog.height - 64)
        radius: 16
        color: AppTheme.surface

        Text {
            id: title
            x: 24
            y: 20
            text: qsTrId("touch_live_view")
            font.family: AppTheme.fontFamily
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: AppTheme.textPrimary
        }
        Text {
            id: status
            objectName: "touchLiveStatus"
            anchors.top: title.bottom
            anchors.topMargin: 6
            x: 24
            width: parent.width - 48
            wrapMode: Text.Wrap
            text: dialog.viewModel.statusText
            font.family: AppTheme.fontFamily
            font.pixelSize: 13
            color: AppTheme.textSecondary
        }

        TouchPanelPicture {
            objectName: "touchPanelPicture"
            anchors.top: status.bottom
            anchors.topMargin: 12
            anchors.bottom: buttons.top
            anchors.bottomMargin: 12
            x: 24
            width: side.x - 48
            viewModel: dialog.viewModel
        }

        Column {
            id: side
            anchors.top: status.bottom
            anchors.topMargin: 16
            anchors.right: parent.right
            anchors.rightMargin: 24
            width: 240
            spacing: 6

            Text {
                text: qsTrId("touch_live_rate")
                font.family: AppTheme.fontFamily
                font.pixelSize: 13
                color: AppTheme.textSecondary
            }
            Text {
                objectName: "touchLiveRate"
                text: dialog.viewModel.reportRateText
                font.family: AppTheme.fontFamily
                font.pixelSize: 22
                font.weight: Font.DemiBold
                color: AppTheme.textPrimary
            }
            Text {
                text: dialog.viewModel.rotationText
                font.family: AppTheme.fontFamily
                font.pixelSize: 13
                color: AppTheme.textSecondary
            }
            Item { width: 1; height: 12 }
            Text {
                text: qsTrId("touch_live_gestures")
                font.family: AppTheme.fontFamily
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: AppTheme.textPrimary
            }
            Text {
                visible: !dialog.viewModel.hasGestures
                width: side.width
                wrapMode: Text.Wrap
                text: dialog.viewModel.gesturePlaceholder
                font.family: AppTheme.fontFamily
                font.pixelSize: 13
                color: AppTheme.iconIdle
            }
            Repeater {
                model: dialog.viewModel.gestureLines
                Text {
                    required property string modelData
                    width: side.width
                    elide: Text.ElideRight
                    text: modelData
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 13
                    color: AppTheme.textPrimary
                }
            }
        }

        Row {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 20
            spacing: 12
            DialogButton {
                objectName: "touchLiveCopy"
                text: qsTrId("touch_live_copy")
                enabled: dialog.viewModel.isOpen
                onClicked: dialog.viewModel.copyRecent()
            }
            DialogButton {
                objectName: "touchLiveClose"
                text: qsTrId("touch_live_close")
                primary: true
                onClicked: dialog.viewModel.close()
            }
        }
    }
}
