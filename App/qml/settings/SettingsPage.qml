// The settings screen: update card, exit behaviour, launch at login, and the
// way to the feedback form. Everything shown comes from the registry's
// settings controller; its toasts and navigation are tied to the shell in C++.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix

Rectangle {
    id: page
    readonly property SettingsViewModel viewModel: SettingsViewModel {}
    readonly property SettingsController controller: viewModel.controller

    width: 1200
    height: 800
    color: AppTheme.background

    component Caption: Text {
        font.family: AppTheme.fontFamily
        font.pixelSize: 18
        font.bold: true
        color: AppTheme.textPrimary
    }

    component Card: Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 96
        radius: 12
        color: AppTheme.surface
    }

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
                    onClicked: {
                        page.controller?.resetUpdateStatus()
                        AppRouter.back()
                    }
                }
            }
            Text {
                anchors.centerIn: parent
                text: qsTrId("settings_title")
                font.family: AppTheme.fontFamily
                font.pixelSize: 24
                font.bold: true
                color: AppTheme.textPrimary
            }
        }

        Card {
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                spacing: 16
                Caption { text: qsTrId("software_update") }
                Rectangle {
                    visible: page.controller?.isUpdateAvailable ?? false
                    width: 10
                    height: 10
                    radius: 5
                    color: AppTheme.success
                }
                Text {
                    objectName: "currentVersion"
                    Layout.fillWidth: true
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 16
                    color: AppTheme.textPrimary
                    text: page.controller?.isUpdateAvailable
                          ? qsTrId("update_available_title")
                          : qsTrId("current_version") + (page.controller?.versionDisplay ?? "")
                }
                Button {
                    id: updateButton
                    objectName: "updateButton"
                    enabled: !(page.controller?.isCheckingUpdate ?? true)
                    text: qsTrId(page.controller?.updateButtonTextId ?? "check_for_updates")
                    onClicked: page.controller?.clickUpdateButton()
                    contentItem: Text {
                        text: updateButton.text
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 14
                        color: "white"
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        implicitWidth: 180
                        implicitHeight: 40
                        radius: 8
                        color: page.controller?.isUpdateButtonGrey ? AppTheme.iconIdle : AppTheme.accent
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
                Caption { text: qsTrId("software_exit") }
                Text {
                    Layout.fillWidth: true
                    text: qsTrId("exit_behavior_prompt")
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 16
                    color: AppTheme.textPrimary
                }
                CustomDropdownMenu {
                    objectName: "exitActionSelector"
                    items: page.controller?.exitActionItems ?? []
                    value: page.controller?.exitAction
                    onValueChosen: (value) => page.controller?.chooseExitAction(value)
                }
            }
        }

        Card {
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                Caption {
                    Layout.fillWidth: true
                    text: qsTrId("auto_start")
                }
                ToggleSwitch {
                    objectName: "autoStartSwitch"
                    checked: page.controller?.isAutoStartEnabled ?? false
                    onToggled: {
                        page.controller?.toggleAutoStart(checked)
                        // The switch shows what the controller reports, not the click.
                        checked = Qt.binding(() => page.controller?.isAutoStartEnabled ?? false)
                    }
                }
            }
        }

        Item { Layout.fillHeight: true }

        Rectangle {
            objectName: "feedbackButton"
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: feedbackRow.implicitWidth + 40
            implicitHeight: 44
            radius: 22
            color: feedbackArea.containsMouse ? AppTheme.accentAlpha(25) : "transparent"
            border.width: 1
            border.color: AppTheme.accent
            Row {
                id: feedbackRow
                anchors.centerIn: parent
                spacing: 8
                SvgGenImage {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    path: "assets/images/svg/ic_feedback.svg"
                    color: AppTheme.accent
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTrId("feedback")
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 14
                    color: AppTheme.accent
                }
            }
            MouseArea {
                id: feedbackArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: page.controller?.openFeedback()
            }
        }
        Text {
            objectName: "softwareVersion"
            Layout.alignment: Qt.AlignHCenter
            text: qsTrId("software_version") + (page.controller?.versionDisplay ?? "")
            font.family: AppTheme.fontFamily
            font.pixelSize: 14
            color: AppTheme.textSecondary
        }
    }
}
