import QtQuick
import Tavrix

// A colour mode tile of the display settings page.
ModeTile {
    id: option
    required property var viewModel
    required property int mode
    property bool isSelected: viewModel.colorMode === mode
    isEnabled: viewModel.colorTilesEnabled
    colors: viewModel.colorTileColors(isSelected, isEnabled, hovered)
    onTapped: viewModel.chooseColorMode(mode)
}
