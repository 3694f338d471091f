import QtQuick
import Tavrix

// A label at the left and a control at the right end of a card row.
Item {
    id: row
    property string label
    default property alias control: holder.data
    width: parent ? parent.width : 0
    height: 40

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        font.family: AppTheme.fontFamily
        font.pixelSize: 14
        color: row.enabled ? AppTheme.textPrimary : AppTheme.iconIdle
    }
    Item {
        id: holder
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
