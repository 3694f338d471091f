import QtQuick
import Tavrix

// A labelled slider bound to a SliderSettingModel: the model snaps what the
// pointer produces and decides what is sent; the thumb shows the model's value.
Row {
    id: setting
    property string label
    required property var model
    property real labelWidth: 110
    property real trackWidth: 220
    property real valueWidth: 36
    property real thumbRadius: 10
    readonly property bool active: model.enabled
    readonly property color trackColor: active ? "#1677FF" : "#D9D9D9"
    spacing: 12
    height: 40

    Text {
        width: setting.labelWidth
        height: parent.height
        verticalAlignment: Text.AlignVCenter
        text: setting.label
        elide: Text.ElideRight
        maximumLineCount: 1
        font.family: AppTheme.fontFamily
        font.pixelSize: 14
        color: setting.active ? AppTheme.textPrimary : AppTheme.iconIdle
    }

    Item {
        id: track
        objectName: "sliderTrack"
        width: setting.trackWidth
        height: parent.height

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 4
            radius: 2
            color: "#E8E8E8"
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width * setting.model.fraction
            height: 4
            radius: 2
            color: setting.trackColor
        }
        RingSliderThumbShape {
            id: thumb
            radius: setting.thumbRadius
            ringColor: setting.trackColor
            x: track.width * setting.model.fraction - width / 2
            anchors.verticalCenter: parent.verticalCenter
        }
        Rectangle {
            visible: drag.pressed && setting.active
            anchors.bottom: thumb.top
            anchors.bottomMargin: 4
            anchors.horizontalCenter: thumb.horizontalCenter
            width: Math.max(36, indicatorText.implicitWidth + 12)
            height: 24
            radius: 6
            color: setting.trackColor
            Text {
                id: indicatorText
                anchors.centerIn: parent
                text: setting.model.valueText
                color: "white"
                font.family: AppTheme.fontFamily
                font.pixelSize: 12
            }
        }
        MouseArea {
            id: drag
            anchors.fill: parent
            enabled: setting.active
            cursorShape: setting.active ? Qt.PointingHandCursor : Qt.ArrowCursor
            preventStealing: true
            onPressed: (mouse) => setting.model.moveTo(mouse.x / width)
            onPositionChanged: (mouse) => setting.model.moveTo(mouse.x / width)
            onReleased: setting.model.release()
            onCanceled: setting.model.release()
        }
    }

    Text {
        width: setting.valueWidth
        height: parent.height
        verticalAlignment: Text.AlignVCenter
        text: setting.model.valueText
        font.family: AppTheme.fontFamily
        font.pixelSize: 14
        color: setting.active ? AppTheme.textPrimary : AppTheme.iconIdle
    }
}
