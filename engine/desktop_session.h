#pragma once
// What kind of desktop session the process runs in. Under Wayland the
// compositor owns input and outputs: GNOME and KDE Plasma are reached through
// their own display configuration, and touch is theirs; on other Wayland
// desktops an X11 client only reaches XWayland.

#include <QString>

namespace tavrix::engine {

// XDG_SESSION_TYPE says "wayland", or WAYLAND_DISPLAY is set.
bool isWaylandSession();

enum class WaylandDesktop { none, gnome, plasma, other };

// Which Wayland desktop this session is (XDG_CURRENT_DESKTOP names it);
// none in an X11 session.
WaylandDesktop waylandDesktop();

}  // namespace tavrix::engine
