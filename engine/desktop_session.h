#pragma once
// What kind of desktop session the process runs in. Under Wayland an X11
// client only reaches XWayland: synthesized input does not reach native
// Wayland windows and XRandR changes are ignored by the compositor.

#include <QString>

namespace tavrix::engine {

// XDG_SESSION_TYPE says "wayland", or WAYLAND_DISPLAY is set.
bool isWaylandSession();

// The one notice both sides of the program give under Wayland.
QString waylandSessionNotice();

}  // namespace tavrix::engine
