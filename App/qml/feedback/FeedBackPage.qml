// The feedback form. Its controller holds the texts, the counter, the rules
// and the submission; the shell shows toastRequested as toasts, goes back on
// backRequested and, on popUntilRequested, closes screens down to that route.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Rectangle {
    id: page
    required property var controller
    signal backRequested()
    signal toastRequested(bool isError, string message)
    signal popUntilRequested(string route)

    width: 1200
    height: 800
    color: "#f2f3f5"

    Connections {
        target: page.controller
        function onToastRequested(isError, message) { page.toastRequested(isError, message) }
        function onPopUntilRequested(route) { page.popUntilRequested(route) }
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
                onClicked: page.backRequested()
            }
            Label {
                anchors.centerIn: parent
                text: qsTrId("feedback")
                font.pixelSize: 24
                font.bold: true
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 12
            color: "white"
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 20
                spacing: 12
                Label { text: qsTrId("feedback_description"); font.pixelSize: 18; font.bold: true }
                Rectangle { Layout.fillWidth: true; height: 1; color: "#e5e6e8" }
                ScrollView {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    TextArea {
                        id: description
                        wrapMode: TextArea.Wrap
                        placeholderText: qsTrId("feedback_input_hint")
                        text: page.controller.feedbackText
                        onTextChanged: {
                            if (length > page.controller.maxLength)
                                remove(page.controller.maxLength, length)
                            if (text !== page.controller.feedbackText)
                                page.controller.feedbackText = text
                        }
                    }
                }
                Label {
                    Layout.alignment: Qt.AlignRight
                    text: page.controller.feedbackCountText
                    color: "#6b7078"
                }
            }
        }

        TextField {
            Layout.fillWidth: true
            placeholderText: qsTrId("contact_input_hint")
            text: page.controller.contactText
            onTextChanged: if (text !== page.controller.contactText) page.controller.contactText = text
        }

        Button {
            id: submit
            Layout.alignment: Qt.AlignHCenter
            enabled: !page.controller.isSubmitting && page.controller.isFormValid
            text: qsTrId("submit_feedback")
            onClicked: page.controller.submit()
            contentItem: Item {
                implicitWidth: 200
                implicitHeight: 44
                Label {
                    anchors.centerIn: parent
                    visible: !page.controller.isSubmitting
                    text: submit.text
                    color: page.controller.isFormValid ? "white" : "#8a8f98"
                }
                BusyIndicator {
                    anchors.centerIn: parent
                    visible: page.controller.isSubmitting
                    running: visible
                    width: 28
                    height: 28
                }
            }
            background: Rectangle {
                radius: 22
                color: page.controller.isFormValid ? "#2f6bff" : "#e5e6e8"
            }
        }
    }
}
