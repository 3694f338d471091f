import QtQuick

// A busy indicator that exists only while something loads. A BusyIndicator
// that is merely hidden keeps running its fade-out animation, which makes the
// window draw frames for a quarter of a second after the work is done. The
// indicator is in a file of its own: its Controls style loads the first time
// a spinner is shown, not with every screen that could show one.
Loader {
    property bool running: false

    active: running
    visible: running
    // Resolved here: a plain relative source would resolve against the file
    // that uses the spinner.
    source: Qt.resolvedUrl("LoadingSpinnerIndicator.qml")
}
