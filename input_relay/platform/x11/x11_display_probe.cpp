#include "input_relay/platform/platform.h"

#include <X11/Xlib.h>

namespace tavrix::platform {

bool x11DisplayReachable()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

}  // namespace tavrix::platform
