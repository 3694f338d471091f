#include "App/app/modules/dual_screen_settings/dual_screen_controller.h"

namespace tavrix {

void DualScreenController::switchDualScreenMode(DualScreenMode mode)
{
    m_mode = mode;
    emit notify();
}

void DualScreenController::switchScreenRotation(ScreenRotation rotation)
{
    if (!rotationEnabled())
        return;
    m_rotation = rotation;
    emit notify();
}

TileColors DualScreenController::modeTileColors(bool selected, bool hovered) const
{
    return tile_style::colors(tile_style::Kind::scene, selected, /*enabled=*/true, hovered);
}

}  // namespace tavrix
