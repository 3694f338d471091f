import QtQuick
import QtQuick.Controls

// What LoadingSpinner shows while it runs.
BusyIndicator {
    running: true
}
