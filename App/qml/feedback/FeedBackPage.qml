// The feedback form. Its controller (registered while "/feedback" is shown)
// holds the texts, the counter, the rules and the submission; its toasts and
// the return to the settings screen are tied to the shell in C++.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix

Rectangle {
    id: page
    readonly property FeedBackViewModel viewModel: FeedBackViewModel {}
    readonly property FeedBackController controller: viewModel.controller
    readonly property bool formValid: controller?.isFormValid ?? false
    readonly property bool submitting: controller?.isSubmitting ?? false

    width: 1200
    height: 800
    color: AppTheme.background

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 32
        spacing: 20

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            Rectangle {
                objectName: "backButton"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                radius: 20
                color: back.containsMouse ? AppTheme.divider : "transparent"
                SvgGenImage {
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    path: "assets/images/svg/ic_back.svg"
                    color: AppTheme.textPrimary
                }
                MouseArea {
                    id: back
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: AppRouter.back()
                }
            }
            Text {
                anchors.centerIn: parent
                text: qsTrId("feedback")
                font.family: AppTheme.fontFamily
                font.pixelSize: 24
                font.bold: true
                color: AppTheme.textPrimary
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 12
            color: AppTheme.surface
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 20
                spacing: 12
                Text {
                    text: qsTrId("feedback_description")
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 18
                    font.bold: true
                    color: AppTheme.textPrimary
                }
                Rectangle { Layout.fillWidth: true; height: 1; color: AppTheme.divider }
                ScrollView {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    TextArea {
                        id: description
                        objectName: "feedbackInput"
                        wrapMode: TextArea.Wrap
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 14
                        color: AppTheme.textPrimary
                        placeholderText: qsTrId("feedback_input_hint")
                        text: page.controller?.feedbackText ?? ""
                        onTextChanged: {
                            if (!page.controller)
                                return
                            if (length > page.controller.maxLength)
                                remove(page.controller.maxLength, length)
                            if (text !== page.controller.feedbackText)
                                page.controller.feedbackText = text
                        }
                    }
                }
                Text {
                    objectName: "feedbackCount"
                    Layout.alignment: Qt.AlignRight
                    text: page.controller?.feedbackCountText ?? ""
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 14
                    color: AppTheme.textSecondary
                }
            }
        }

        TextField {
            objectName: "contactInput"
            Layout.fillWidth: true
            font.family: AppTheme.fontFamily
            font.pixelSize: 14
            color: AppTheme.textPrimary
            placeholderText: qsTrId("contact_input_hint")
            placeholderTextColor: AppTheme.iconIdle
            leftPadding: 16
            rightPadding: 16
            implicitHeight: 44
            background: Rectangle {
                radius: 8
                color: "white"
                border.color: parent.activeFocus ? AppTheme.accent : "#DCDFE6"
            }
            text: page.controller?.contactText ?? ""
            onTextChanged: if (page.controller && text !== page.controller.contactText) page.controller.contactText = text
        }

        Button {
            id: submit
            objectName: "submitButton"
            Layout.alignment: Qt.AlignHCenter
            enabled: !page.submitting && page.formValid
            text: qsTrId("submit_feedback")
            onClicked: page.controller?.submit()
            contentItem: Item {
                implicitWidth: 200
                implicitHeight: 44
                Text {
                    anchors.centerIn: parent
                    visible: !page.submitting
                    text: submit.text
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 16
                    color: page.formValid ? "white" : AppTheme.textSecondary
                }
                LoadingSpinner {
                    anchors.centerIn: parent
                    running: page.submitting
                    width: 28
                    height: 28
                }
            }
            background: Rectangle {
                radius: 22
                color: page.formValid ? AppTheme.accent : AppTheme.divider
            }
        }
    }
}
