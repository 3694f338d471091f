#include "App/app/shared/mode_tile_style.h"

namespace tavrix::tile_style {

namespace {

QColor accent(int alpha = 255)
{
    QColor color = QColor::fromRgba(kAccent);
    color.setAlpha(alpha);
    return color;
}

}  // namespace

TileColors colors(Kind kind, bool selected, bool enabled, bool hovered)
{
    const bool filled = selected && (enabled || kind == Kind::color);
    const QColor border = (selected && kind == Kind::color) || enabled ? accent() : QColor::fromRgba(kDisabledBorder);
    if (filled)
        return {accent(), QColor::fromRgba(kSurface), border};
    if (!enabled)
        return {QColor::fromRgba(kDisabledBackground), QColor::fromRgba(kDisabledForeground), border};
    if (hovered)
        return {accent(kHoverTintAlpha), accent(), border};
    return {QColor::fromRgba(kSurface), accent(), border};
}

}  // namespace tavrix::tile_style
