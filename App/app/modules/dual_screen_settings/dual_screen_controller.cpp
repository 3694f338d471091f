#include "App/app/modules/dual_screen_settings/dual_screen_controller.h"

#include <QVariantMap>

namespace tavrix {

namespace {

QVariantMap option(int value, const char* textId, const char* icon = "")
{
    return {{QStringLiteral("value"), value},
            {QStringLiteral("textId"), QString::fromLatin1(textId)},
            {QStringLiteral("icon"), QString::fromLatin1(icon)}};
}

}  // namespace

QVariantList DualScreenController::modeOptions()
{
    return {option(int(DualScreenMode::mirror), "mirror_mode", "assets/images/svg/ic_copy.svg"),
            option(int(DualScreenMode::cascade), "cascade_mode", "assets/images/svg/ic_fall.svg"),
            option(int(DualScreenMode::extend), "extended_mode", "assets/images/svg/ic_expand.svg")};
}

QVariantList DualScreenController::rotationOptions()
{
    return {option(int(ScreenRotation::auto_), "rotation_auto"), option(int(ScreenRotation::rotate180), "rotate_180"),
            option(int(ScreenRotation::off), "off")};
}

void DualScreenController::chooseMode(int value)
{
    if (value >= int(DualScreenMode::mirror) && value <= int(DualScreenMode::extend))
        switchDualScreenMode(DualScreenMode(value));
}

void DualScreenController::chooseRotation(int value)
{
    if (value >= int(ScreenRotation::auto_) && value <= int(ScreenRotation::off))
        switchScreenRotation(ScreenRotation(value));
}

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
