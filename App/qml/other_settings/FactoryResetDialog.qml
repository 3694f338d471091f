import QtQuick
import QtQuick.Controls
import Tavrix

// The factory reset confirmation, open while the controller says so.
Item {
    id: dialog
    required property var controller
    visible: controller.isFactoryResetDialogOpen

    Rectangle {
        anchors.fill: parent
        color: "#66000000"
        MouseArea { anchors.fill: parent }
    }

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
                text: "此操作将将重置您所有的设置内容，您确定要恢复出厂设置吗？"
                font.family: AppTheme.fontFamily
                font.pixelSize: 14
                color: AppTheme.textSecondary
            }
            Row {
                anchors.right: parent.right
                spacing: 12
                Button {
                    objectName: "factoryResetCancel"
                    text: qsTrId("cancel")
                    font.family: AppTheme.fontFamily
                    onClicked: dialog.controller.cancelFactoryReset()
                }
                Button {
                    id: confirm
                    objectName: "factoryResetConfirm"
                    text: qsTrId("sure")
                    font.family: AppTheme.fontFamily
                    contentItem: Text {
                        text: confirm.text
                        font: confirm.font
                        color: "white"
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        implicitWidth: 80
                        implicitHeight: 36
                        radius: 8
                        color: "#FF4D4F"
                    }
                    onClicked: dialog.controller.confirmFactoryReset()
                }
            }
        }
    }
}
