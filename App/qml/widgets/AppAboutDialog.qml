import QtQuick
import QtQuick.Layouts
import Tavrix

// About TAVRIX; a click outside closes it, as does its OK button.
Item {
    id: dialog
    visible: DialogHub.aboutOpen

    DialogScrim {
        anchors.fill: parent
        onOutsideClicked: DialogHub.closeAbout()
    }

    Rectangle {
        objectName: "aboutCard"
        anchors.centerIn: parent
        width: 400 + 48
        height: column.implicitHeight + 48
        radius: 12
        color: "white"

        MouseArea { anchors.fill: parent }  // clicks on the card stay on it

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 24
            spacing: 8

            RowLayout {
                spacing: 8
                SvgGenImage {
                    // Sized from the start: drawn once at 24, not first at
                    // its natural size and again when the layout places it.
                    width: 24
                    height: 24
                    Layout.preferredWidth: 24
                    Layout.preferredHeight: 24
                    path: "assets/images/svg/ic_touch.svg"
                    color: AppTheme.accent
                }
                Text {
                    text: qsTrId("about_title")
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 18
                    color: AppTheme.textPrimary
                }
            }
            Text {
                Layout.topMargin: 8
                text: "TAVRIX"
                font.family: AppTheme.fontFamily
                font.pixelSize: 18
                font.bold: true
                color: AppTheme.textPrimary
            }
            Text {
                text: qsTrId("about_version") + DialogHub.appVersion
                font.family: AppTheme.fontFamily
                font.pixelSize: 14
                color: AppTheme.textPrimary
            }
            Text {
                Layout.preferredWidth: 400
                text: qsTrId("about_description")
                wrapMode: Text.Wrap
                font.family: AppTheme.fontFamily
                font.pixelSize: 14
                color: AppTheme.textPrimary
            }
            Text {
                text: qsTrId("about_features")
                font.family: AppTheme.fontFamily
                font.pixelSize: 14
                font.bold: true
                color: AppTheme.textPrimary
            }
            Repeater {
                model: ["about_feature_touch", "about_feature_displays", "about_feature_layout", "about_feature_tray"]
                Text {
                    required property string modelData
                    text: qsTrId(modelData)
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 14
                    color: AppTheme.textPrimary
                }
            }
            Text {
                Layout.topMargin: 8
                text: DialogHub.aboutNotice
                visible: text !== ""
                font.family: AppTheme.fontFamily
                font.pixelSize: 12
                color: AppTheme.textSecondary
            }
            DialogButton {
                Layout.alignment: Qt.AlignRight
                objectName: "aboutOk"
                text: qsTrId("sure")
                primary: true
                onClicked: DialogHub.closeAbout()
            }
        }
    }
}
