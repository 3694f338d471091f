import QtQuick
import QtQuick.Layouts
import Tavrix

// About TAVRIX; a click outside closes it, as does "确定".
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
                    text: "关于 TAVRIX"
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
                text: "版本: 1.0.0"
                font.family: AppTheme.fontFamily
                font.pixelSize: 14
                color: AppTheme.textPrimary
            }
            Text {
                Layout.preferredWidth: 400
                text: "一款专为 TAVRIX 触摸显示器设计的 macOS 应用程序，\n提供完整的触摸屏支持和系统显示设置功能。"
                wrapMode: Text.Wrap
                font.family: AppTheme.fontFamily
                font.pixelSize: 14
                color: AppTheme.textPrimary
            }
            Text {
                text: "主要功能："
                font.family: AppTheme.fontFamily
                font.pixelSize: 14
                font.bold: true
                color: AppTheme.textPrimary
            }
            Repeater {
                model: ["• 完整的触摸事件处理和手势识别", "• 多显示器环境支持", "• 可视化显示器布局管理", "• 系统托盘最小化支持"]
                Text {
                    required property string modelData
                    text: modelData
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
                text: "确定"
                primary: true
                onClicked: DialogHub.closeAbout()
            }
        }
    }
}
