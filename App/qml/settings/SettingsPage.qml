// The settings screen: update card, exit behaviour, launch at login, and the
// way to the feedback form. Everything shown comes from the settings
// controller; the shell shows toastRequested as toasts and goes back on
// backRequested.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Rectangle {
    id: page
    required property var controller
    signal backRequested()
    signal toastRequested(bool isError, string message)

    readonly property int statusAvailable: 3
    readonly property color accent: "#2f6bff"
    readonly property color grey: "#a0a4ab"

    width: 1200
    height: 800
    color: "#f2f3f5"

    Connections {
        target: page.controller
        function onToastRequested(isError, message) { page.toastRequested(isError, message) }
    }

    component Card: Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 96
        radius: 12
        color: "white"
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 32
        spacing: 20

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            ToolButton {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: "‹"
                font.pixelSize: 32
                onClicked: {
                    page.controller.resetUpdateStatus()
                    page.backRequested()
                }
            }
            Label {
                anchors.centerIn: parent
                text: qsTrId("settings_title")
                font.pixelSize: 24
                font.bold: true
            }
        }

        Card {
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                spacing: 16
                Label { text: qsTrId("software_update"); font.pixelSize: 18; font.bold: true }
                Rectangle {
                    visible: page.controller.updateStatus === page.statusAvailable
                    width: 10; height: 10; radius: 5
                    color: "#2ecc71"
                }
                Label {
                    Layout.fillWidth: true
                    font.pixelSize: 16
                    text: page.controller.updateStatus === page.statusAvailable
                          ? qsTrId("update_available_title")
                          : qsTrId("current_version") + page.controller.versionDisplay
                }
                Button {
                    id: updateButton
                    enabled: !page.controller.isCheckingUpdate
                    text: qsTrId(page.controller.updateButtonTextId)
                    onClicked: page.controller.clickUpdateButton()
                    contentItem: Label {
                        text: updateButton.text
                        color: "white"
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        implicitWidth: 180
                        implicitHeight: 40
                        radius: 8
                        color: page.controller.isUpdateButtonGrey ? page.grey : page.accent
                    }
                }
            }
        }

        Card {
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                spacing: 16
                Label { text: qsTrId("software_exit"); font.pixelSize: 18; font.bold: true }
                Label { text: qsTrId("exit_behavior_prompt"); font.pixelSize: 16; Layout.fillWidth: true }
                ComboBox {
                    implicitWidth: 260
                    model: page.controller.exitActionLabels
                    currentIndex: page.controller.exitAction
                    onActivated: (index) => page.controller.chooseExitAction(index)
                }
            }
        }

        Card {
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                Label { text: qsTrId("auto_start"); font.pixelSize: 18; font.bold: true; Layout.fillWidth: true }
                Switch {
                    checked: page.controller.isAutoStartEnabled
                    onToggled: page.controller.toggleAutoStart(checked)
                }
            }
        }

        Item { Layout.fillHeight: true }

        Button {
            Layout.alignment: Qt.AlignHCenter
            flat: true
            text: qsTrId("feedback")
            onClicked: page.controller.openFeedback()
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTrId("software_version") + page.controller.versionDisplay
            color: "#6b7078"
        }
    }
}
