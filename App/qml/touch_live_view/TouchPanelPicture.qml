import QtQuick
import Tavrix

// The monitor as the desktop shows it (its shape and rotation, the stand on
// its physical bottom edge) with a dot per contact, in the contact's colour,
// fading once lifted. Placement comes from the model in fractions.
Item {
    id: picture
    required property var viewModel
    readonly property real aspect: viewModel.panelAspect
    readonly property real room: 28  // around the monitor, for its stand
    readonly property real monitorWidth: Math.max(0, Math.min(width - 2 * room, (height - 2 * room) * aspect))
    readonly property real bezel: 10

    Rectangle {
        objectName: "touchPanelStand"
        x: monitor.x + picture.viewModel.stand.x * monitor.width
        y: monitor.y + picture.viewModel.stand.y * monitor.height
        width: picture.viewModel.stand.width * monitor.width
        height: picture.viewModel.stand.height * monitor.height
        radius: 3
        color: "#5C6370"
    }

    Rectangle {
        id: monitor
        anchors.centerIn: parent
        width: picture.monitorWidth
        height: picture.monitorWidth / picture.aspect
        radius: 12
        color: "#2B2F36"

        Rectangle {
            id: screen
            objectName: "touchPanelScreen"
            anchors.fill: parent
            anchors.margins: picture.bezel
            radius: 4
            color: "#F4F6FA"
            clip: true

            Repeater {
                model: picture.viewModel.contacts
                Rectangle {
                    required property int contactId
                    required property real px
                    required property real py
                    required property color colour
                    required property real fade
                    required property bool down
                    objectName: "touchContact" + contactId
                    width: 40
                    height: 40
                    radius: 20
                    x: px * screen.width - width / 2
                    y: py * screen.height - height / 2
                    color: colour
                    opacity: fade
                    border.width: down ? 3 : 0
                    border.color: "white"

                    Text {
                        anchors.centerIn: parent
                        text: parent.contactId
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        color: "white"
                    }
                }
            }
        }
    }
}
