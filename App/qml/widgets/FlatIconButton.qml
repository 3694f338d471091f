import QtQuick
import QtQuick.Templates as T

// A flat button with its icon beside its text, drawn as the Fusion style
// draws a flat Button: no panel at rest, the raised panel while hovered,
// pressed or focused from the keyboard. Built on the control template alone,
// so that a screen showing it needs no Controls style.
T.Button {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    flat: true
    padding: 4
    spacing: 6
    icon.width: 16
    icon.height: 16

    // Fusion's button colour: the palette's button colour lightened by how
    // dark it is, three quarters of its saturation, darker at rest and
    // darker again while pressed.
    function panelColor(hovered, down) {
        const button = control.palette.button
        const gray = Math.floor((Math.round(button.r * 255) * 11 + Math.round(button.g * 255) * 16
                                 + Math.round(button.b * 255) * 5) / 32)
        let color = Qt.lighter(button, (100 + Math.max(1, Math.trunc((180 - gray) / 6))) / 100)
        // In whole units of 0-255 (and whole degrees), as the style computes it.
        const hue = color.hsvHue < 0 ? -1 : Math.floor(color.hsvHue * 360) / 360
        const saturation = Math.floor(Math.round(color.hsvSaturation * 255) * 0.75) / 255
        color = Qt.hsva(hue, saturation, Math.round(color.hsvValue * 255) / 255, color.a)
        if (!hovered)
            color = Qt.darker(color, 1.04)
        if (down)
            color = Qt.darker(color, 1.1)
        return color
    }
    // The panel's outline: the window colour darkened, or the highlight's
    // darker shade (at most 160 of lightness) when focused from the keyboard.
    function outlineColor() {
        if (!control.visualFocus)
            return Qt.darker(control.palette.window, 1.4)
        const outline = Qt.darker(control.palette.highlight, 1.25)
        return outline.hsvValue > 160 / 255 ? Qt.hsla(outline.hslHue, outline.hsvSaturation, 160 / 255, outline.a) : outline
    }

    // The icon and the text side by side, centred together. Laid out as the
    // style lays out its label (each at its own position, the text elided and
    // centred in its box), so that the text lands on the same fraction of a
    // pixel as before.
    contentItem: Item {
        implicitWidth: icon.width + control.spacing + label.implicitWidth
        implicitHeight: Math.max(icon.height, label.implicitHeight)

        Image {
            id: icon
            x: (parent.width - parent.implicitWidth) / 2
            y: (parent.height - height) / 2
            width: control.icon.width
            height: control.icon.height
            sourceSize.width: control.icon.width
            sourceSize.height: control.icon.height
            fillMode: Image.PreserveAspectFit
            source: control.icon.source
        }
        Text {
            id: label
            x: icon.x + icon.width + control.spacing
            y: (parent.height - height) / 2
            text: control.text
            font: control.font
            color: control.palette.buttonText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    background: Rectangle {
        implicitWidth: 80
        implicitHeight: 24
        visible: control.down || control.visualFocus || (control.enabled && control.hovered)
        radius: 2
        color: control.panelColor(control.enabled && control.hovered, control.down)
        gradient: control.down ? null : raised
        border.color: control.outlineColor()

        Gradient {
            id: raised
            GradientStop { position: 0; color: Qt.lighter(control.panelColor(control.enabled && control.hovered, false), 1.24) }
            GradientStop { position: 1; color: Qt.lighter(control.panelColor(control.enabled && control.hovered, false), 1.02) }
        }
        // Fusion's faint inner line.
        Rectangle {
            x: 1
            y: 1
            width: parent.width - 2
            height: parent.height - 2
            radius: 2
            color: "transparent"
            border.color: Qt.rgba(1, 1, 1, 30 / 255)
        }
    }
}
