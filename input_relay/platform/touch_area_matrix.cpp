#include "input_relay/platform/touch_area_matrix.h"

namespace tavrix::platform {

TouchMatrix touchAreaMatrix(const QRect& output, int clockwise, const QSize& screen)
{
    if (screen.isEmpty())
        return {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float x = float(output.x()) / float(screen.width());
    const float y = float(output.y()) / float(screen.height());
    const float w = float(output.width()) / float(screen.width());
    const float h = float(output.height()) / float(screen.height());
    // The panel's top-left corner lands where the rotated picture puts it:
    // turned 90 degrees clockwise (xrandr "right") at the output's
    // bottom-left, 180 at the bottom-right, 270 ("left") at the top-right.
    switch (clockwise) {
    case 90:
        return {0, w, x, -h, 0, y + h, 0, 0, 1};
    case 180:
        return {-w, 0, x + w, 0, -h, y + h, 0, 0, 1};
    case 270:
        return {0, -w, x + w, h, 0, y, 0, 0, 1};
    default:
        return {w, 0, x, 0, h, y, 0, 0, 1};
    }
}

}  // namespace tavrix::platform
