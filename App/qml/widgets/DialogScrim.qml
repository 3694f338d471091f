import QtQuick

// The dimmed layer under a dialog. It takes every click; `outsideClicked`
// tells the dialog that one landed outside its card.
Rectangle {
    id: scrim
    signal outsideClicked()
    color: "#66000000"

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onClicked: scrim.outsideClicked()
        onWheel: (wheel) => { wheel.accepted = true }
    }
}
