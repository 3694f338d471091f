import QtQuick
import QtQuick.Controls

// A busy indicator that exists only while something loads. A BusyIndicator
// that is merely hidden keeps running its fade-out animation, which makes the
// window draw frames for a quarter of a second after the work is done.
Loader {
    property bool running: false

    active: running
    visible: running
    sourceComponent: BusyIndicator { running: true }
}
