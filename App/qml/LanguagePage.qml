import QtQuick
import QtQuick.Controls
import Tavrix

// Developer test page (route "/language"): switches the interface between
// English and Chinese so one can watch the host's menu bar follow.
Rectangle {
    id: page
    color: "#F5F6FA"

    function switchTo(languageCode) {
        ThemeController.updateLanguage(languageCode)
        snackBar.show("语言切换", LanguagePageTexts.switchedMessage(ThemeController.currentLanguageCode))
    }

    component NoteBox: Rectangle {
        property alias heading: headingText.text
        property alias body: bodyText.text
        property color accent
        width: parent.width
        height: noteColumn.implicitHeight + 32
        radius: 8
        color: Qt.lighter(accent, 1.85)
        border.color: accent

        Column {
            id: noteColumn
            anchors.fill: parent
            anchors.margins: 16
            spacing: 8
            Text {
                id: headingText
                font.pixelSize: 16
                font.bold: true
                color: accent
            }
            Text {
                id: bodyText
                width: parent.width
                wrapMode: Text.WordWrap
                font.pixelSize: 14
                lineHeight: 1.4
                color: "#1F2329"
            }
        }
    }

    Column {
        anchors.fill: parent
        anchors.margins: 32
        spacing: 20

        Text {
            objectName: "title"
            text: qsTrId("settings_title")
            font.pixelSize: 24
            font.bold: true
            color: "#1F2329"
        }
        Text {
            text: "菜单栏语言切换测试"
            font.pixelSize: 20
            color: "#1F2329"
        }
        Text {
            objectName: "currentLanguage"
            text: LanguagePageTexts.currentLanguageLine(ThemeController.currentLanguageCode)
            font.pixelSize: 16
            color: "#646A73"
        }
        Row {
            spacing: 16
            Button {
                objectName: "switchToEnglish"
                text: "切换到英文"
                onClicked: page.switchTo("en")
            }
            Button {
                objectName: "switchToChinese"
                text: "切换到中文"
                onClicked: page.switchTo("zh")
            }
        }
        NoteBox {
            accent: "#1677FF"
            heading: "⚠️ 菜单栏语言切换说明"
            body: "• 菜单栏由宿主程序绘制，本页通过通道 com.tavrix.desktop/language 的 updateMenuLanguage 方法通知它\n"
                  + "• 简体中文和繁体中文都以 zh 发送，其他语言发送各自的语言代码\n"
                  + "• 切换只在本次运行中有效，不会保存"
        }
        NoteBox {
            accent: "#52C41A"
            heading: "✅ 已完成的配置"
            body: "• 界面文本：33 种语言的翻译文件，未翻译的文本显示英文，繁体中文缺少的文本显示简体中文\n"
                  + "• ThemeController：启动时选择语言，切换后通知宿主更新菜单栏\n"
                  + "• 宿主：收到后在控制台打印「菜单语言已更新为: 」和语言代码"
        }
    }

    // A transient note at the bottom, shown for three seconds.
    Rectangle {
        id: snackBar
        objectName: "snackBar"
        property alias title: snackTitle.text
        property alias message: snackMessage.text

        function show(titleText, messageText) {
            title = titleText
            message = messageText
            snackTimer.restart()
        }

        visible: snackTimer.running
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        width: Math.min(parent.width - 64, 480)
        height: snackColumn.implicitHeight + 24
        radius: 8
        color: "#E6303133"

        Timer {
            id: snackTimer
            interval: 3000
        }
        Column {
            id: snackColumn
            anchors.fill: parent
            anchors.margins: 12
            spacing: 4
            Text {
                id: snackTitle
                font.pixelSize: 15
                font.bold: true
                color: "white"
            }
            Text {
                id: snackMessage
                objectName: "snackMessage"
                width: parent.width
                wrapMode: Text.WordWrap
                font.pixelSize: 14
                color: "white"
            }
        }
    }
}
