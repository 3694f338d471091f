import QtQuick
import Tavrix

// The gesture settings: each gesture family's switch with what tunes it
// under it, and where the desktop recognises the gestures itself, the notice
// saying so above them.
SettingsCard {
    id: card
    property TouchSettingsViewModel viewModel: TouchSettingsViewModel {}
    objectName: "touchGesturesCard"
    title: qsTrId("touch_gestures")

    Text {
        objectName: "touchGesturesNotice"
        visible: card.viewModel.noticeId !== ""
        width: parent.width
        text: visible ? qsTrId(card.viewModel.noticeId) : ""
        wrapMode: Text.WordWrap
        font.family: AppTheme.fontFamily
        font.pixelSize: 13
        color: AppTheme.textSecondary
    }

    Repeater {
        model: card.viewModel.rows
        GestureSettingRowView {}
    }
}
