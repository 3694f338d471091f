import QtQuick
import Tavrix

// The factory reset confirmation, open while the controller says so. Drawn
// in the window's overlay layer, so it covers the whole window (navigation
// included); it is the page's own item and goes with the page.
Item {
    id: dialog
    required property var controller
    // False once the page has left the window (it is released a moment later).
    property bool pageShown: true
    parent: DropdownMenus.overlay
    anchors.fill: parent
    visible: pageShown && !!controller && controller.isFactoryResetDialogOpen

    DialogScrim { anchors.fill: parent }

    Rectangle {
        objectName: "factoryResetDialog"
        anchors.centerIn: parent
        width: 400
        height: body.implicitHeight + 48
        radius: 16
        color: "white"

        Column {
            id: body
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 20
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTrId("factory_reset")
                font.family: AppTheme.fontFamily
                font.pixelSize: 18
                font.weight: Font.DemiBold
                color: AppTheme.textPrimary
            }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: qsTrId("factory_reset_question")
                font.family: AppTheme.fontFamily
                font.pixelSize: 14
                color: AppTheme.textSecondary
            }
            Row {
                anchors.right: parent.right
                spacing: 12
                DialogButton {
                    objectName: "factoryResetCancel"
                    text: qsTrId("cancel")
                    onClicked: dialog.controller.cancelFactoryReset()
                }
                DialogButton {
                    objectName: "factoryResetConfirm"
                    text: qsTrId("sure")
                    warning: true
                    onClicked: dialog.controller.confirmFactoryReset()
                }
            }
        }
    }
}
