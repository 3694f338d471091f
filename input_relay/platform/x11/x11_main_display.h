#pragma once
// Where the main display sits in X11 root coordinates. The plugin's global
// space has its origin at the main display's top-left; the X root space has
// it at the corner of the screen's bounding box. The main display is the
// RandR primary output when it is lit, otherwise the first lit output.

#include <QPoint>

#include <X11/Xlib.h>

#include <optional>

namespace tavrix::platform::x11 {

// nullopt when RandR is missing or no output is lit.
std::optional<QPoint> mainDisplayRootOrigin(Display* display);

}  // namespace tavrix::platform::x11
