#pragma once
// Touch units (0..4096 per panel axis) to the global desktop space on the
// touch monitor's display. The panel's own corner at touch (0, 0) lands on
// the display corner where that physical corner is after the display's
// rotation (clockwise degrees): top-left for 0, top-right for 90,
// bottom-right for 180, bottom-left for 270; the panel's axes follow.

#include "App/model/display_info.h"

namespace tavrix {

struct ScreenPoint {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const ScreenPoint&) const = default;
};

// A movement in touch units along the display's own axes (x right, y down).
struct TouchDelta {
    double dx = 0.0;
    double dy = 0.0;
    bool operator==(const TouchDelta&) const = default;
};

namespace TouchMapper {
inline constexpr double kTouchUnits = 4096.0;

// width/height: the target's current size (what the service tracks as its
// target size). Results are clamped to the display's area; a main display
// puts its top edge at y = 0.
ScreenPoint toScreen(int tx, int ty, const DisplayInfo& target, double width, double height);

// A movement along the panel's axes turned the same way positions are, so a
// gesture's direction is the one the user sees on the rotated display.
TouchDelta toDisplayAxes(double dx, double dy, int64_t rotation);
}  // namespace TouchMapper

}  // namespace tavrix
