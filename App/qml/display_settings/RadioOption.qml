import QtQml

// One choice of a RadioSetting.
QtObject {
    property string label
    property var value
}
