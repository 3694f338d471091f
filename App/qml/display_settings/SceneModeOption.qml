import QtQuick
import Tavrix

// A scene mode tile of the display settings page.
ModeTile {
    id: option
    required property var viewModel
    required property int mode
    property bool isSelected: viewModel.sceneMode === mode
    isEnabled: viewModel.sceneTilesEnabled
    colors: viewModel.sceneTileColors(isSelected, isEnabled, hovered)
    onTapped: viewModel.chooseSceneMode(mode)
}
