import QtQuick
import Tavrix

// One toast card: the type's icon and the message on white, fading and
// sliding in from one toast height above (300 ms) and back out when hidden.
Rectangle {
    id: toast
    property string message
    property string iconPath
    property color iconColor
    property bool shown: false
    property real offset: shown ? 0 : -height

    width: Math.max(200, Math.min(400, row.implicitWidth + 32))
    height: row.implicitHeight + 32
    radius: 12
    color: "white"
    border.color: "#1A000000"
    opacity: shown ? 1 : 0
    visible: opacity > 0

    Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
    Behavior on offset { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 12
        SvgGenImage {
            width: 20
            height: 20
            visible: toast.iconPath !== ""
            path: toast.iconPath
            color: toast.iconColor
        }
        Text {
            objectName: "toastText"
            text: toast.message
            font.family: AppTheme.fontFamily
            font.pixelSize: 14
            font.weight: Font.Medium
            color: "#424242"
            width: Math.min(implicitWidth, 400 - 32 - 32)
            wrapMode: Text.Wrap
        }
    }
}
