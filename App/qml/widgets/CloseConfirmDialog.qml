import QtQuick
import QtQuick.Layouts
import Tavrix

// The question asked when the window is closed and the exit setting is
// "ask": modal, a click outside does not close it.
Item {
    id: dialog
    visible: DialogHub.closeDialogOpen

    DialogScrim { anchors.fill: parent }

    Rectangle {
        objectName: "closeDialogCard"
        anchors.centerIn: parent
        // Wide enough for the buttons in every language.
        width: Math.max(420, column.implicitWidth + 48)
        height: column.implicitHeight + 48
        radius: 12
        color: "white"

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 24
            spacing: 16

            Text {
                text: qsTrId("close_window_title")
                font.family: AppTheme.fontFamily
                font.pixelSize: 18
                font.bold: true
                color: AppTheme.textPrimary
            }
            Text {
                Layout.fillWidth: true
                text: qsTrId("close_window_question")
                wrapMode: Text.Wrap
                font.family: AppTheme.fontFamily
                font.pixelSize: 14
                color: AppTheme.textSecondary
            }
            AppCheckBox {
                objectName: "doNotRemind"
                text: qsTrId("do_not_ask_again")
                checked: DialogHub.doNotRemind
                onToggled: DialogHub.doNotRemind = checked
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 8
                DialogButton {
                    objectName: "closeCancel"
                    text: qsTrId("cancel")
                    onClicked: DialogHub.answerCloseDialog(DialogHub.Cancel)
                }
                DialogButton {
                    objectName: "closeExit"
                    text: qsTrId("exit_action_exit_app")
                    onClicked: DialogHub.answerCloseDialog(DialogHub.ExitApp)
                }
                DialogButton {
                    objectName: "closeMinimize"
                    text: qsTrId("exit_action_minimize_to_tray")
                    primary: true
                    onClicked: DialogHub.answerCloseDialog(DialogHub.MinimizeToTray)
                }
            }
        }
    }
}
