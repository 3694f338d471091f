#include "App/touch/touch_mapper.h"

#include <algorithm>

namespace tavrix::TouchMapper {

namespace {

// Position along an axis of `size` for `units` of the panel, 0 at the axis start.
double along(int units, double size)
{
    return std::clamp(double(units) * size / kTouchUnits, 0.0, size);
}

// The same from the axis end (the panel axis runs against the display axis).
double against(int units, double size)
{
    return std::clamp(size - double(units) * size / kTouchUnits, 0.0, size);
}

int normalisedRotation(int64_t degrees)
{
    const int r = int(((degrees % 360) + 360) % 360);
    return (r == 90 || r == 180 || r == 270) ? r : 0;
}

}  // namespace

ScreenPoint toScreen(int tx, int ty, const DisplayInfo& target, double width, double height)
{
    double sx = 0.0;
    double sy = 0.0;
    switch (normalisedRotation(target.rotation)) {
    case 90:  // panel x runs down the display, panel y runs right to left
        sx = against(ty, width);
        sy = along(tx, height);
        break;
    case 180:
        sx = against(tx, width);
        sy = against(ty, height);
        break;
    case 270:  // panel x runs up the display, panel y runs left to right
        sx = along(ty, width);
        sy = against(tx, height);
        break;
    default:
        sx = along(tx, width);
        sy = along(ty, height);
        break;
    }
    return ScreenPoint{target.x + sx, target.isMain ? sy : target.y + sy};
}

TouchDelta toDisplayAxes(double dx, double dy, int64_t rotation)
{
    // The same axis pairs as toScreen: "against" turns the sign round.
    switch (normalisedRotation(rotation)) {
    case 90:
        return TouchDelta{-dy, dx};
    case 180:
        return TouchDelta{-dx, -dy};
    case 270:
        return TouchDelta{dy, -dx};
    default:
        return TouchDelta{dx, dy};
    }
}

}  // namespace tavrix::TouchMapper
