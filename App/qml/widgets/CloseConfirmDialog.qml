import QtQuick
import QtQuick.Controls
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
        width: 420
        height: column.implicitHeight + 48
        radius: 12
        color: "white"

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 24
            spacing: 16

            Text {
                text: "关闭窗口"
                font.family: AppTheme.fontFamily
                font.pixelSize: 18
                font.bold: true
                color: AppTheme.textPrimary
            }
            Text {
                Layout.fillWidth: true
                text: "您希望最小化到系统托盘，还是退出应用？"
                wrapMode: Text.Wrap
                font.family: AppTheme.fontFamily
                font.pixelSize: 14
                color: AppTheme.textSecondary
            }
            CheckBox {
                objectName: "doNotRemind"
                text: "不再提示"
                font.family: AppTheme.fontFamily
                checked: DialogHub.doNotRemind
                onToggled: DialogHub.doNotRemind = checked
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 8
                DialogButton {
                    objectName: "closeCancel"
                    text: "取消"
                    onClicked: DialogHub.answerCloseDialog(DialogHub.Cancel)
                }
                DialogButton {
                    objectName: "closeExit"
                    text: "退出应用"
                    onClicked: DialogHub.answerCloseDialog(DialogHub.ExitApp)
                }
                DialogButton {
                    objectName: "closeMinimize"
                    text: "最小化到系统托盘"
                    primary: true
                    onClicked: DialogHub.answerCloseDialog(DialogHub.MinimizeToTray)
                }
            }
        }
    }
}
