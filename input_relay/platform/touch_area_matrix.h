#pragma once
// The coordinate transformation that confines a touchscreen spanning the
// whole screen to one output, with that output's rotation (what
// `xinput map-to-output` computes).

#include "input_relay/platform/kernel_touchscreen.h"

#include <QRect>
#include <QSize>

namespace tavrix::platform {

// `output`: the output's area on the screen (its rotated size); `clockwise`:
// 0, 90, 180 or 270 degrees (other values count as 0); `screen`: the whole
// screen's size.
TouchMatrix touchAreaMatrix(const QRect& output, int clockwise, const QSize& screen);

}  // namespace tavrix::platform
