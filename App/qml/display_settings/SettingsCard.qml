import QtQuick
import Tavrix

// A white rounded card with an optional heading; content goes in its column.
Rectangle {
    id: card
    property string title
    default property alias content: column.data
    radius: 16
    color: AppTheme.surface
    implicitHeight: column.implicitHeight + 48

    Column {
        id: column
        x: 24
        y: 24
        width: card.width - 48
        spacing: 16
        Text {
            visible: card.title !== ""
            text: card.title
            font.family: AppTheme.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: AppTheme.textPrimary
        }
    }
}
