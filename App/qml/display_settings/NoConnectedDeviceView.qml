import QtQuick
import Tavrix

// The monitor pages' empty view: no touch monitor display is connected.
Item {
    id: view
    property string icon: "assets/images/svg/ic_display_setting.svg"
    Column {
        anchors.centerIn: parent
        spacing: 16
        SvgGenImage {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 96
            height: 96
            path: view.icon
            color: AppTheme.iconIdle
        }
        Text {
            objectName: "noConnectedDevice"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTrId("no_connected_device")
            font.family: AppTheme.fontFamily
            font.pixelSize: 16
            color: AppTheme.textSecondary
        }
    }
}
