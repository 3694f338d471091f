#pragma once
// Desktop actions a backend carries out its own way instead of as the
// gesture events the plugin builds for a Mac: on X11, the desktop's keyboard
// shortcuts for switching workspaces and opening the overview. A platform
// without them (the simulated one) has no DesktopActions at all.

namespace tavrix::platform {

enum class DesktopAction {
    nextWorkspace,      // three fingers to the left
    previousWorkspace,  // three fingers to the right
    overview,           // three fingers up: the window overview
};

class DesktopActions {
public:
    virtual ~DesktopActions() = default;
    // False when this desktop has no shortcut for the action or it could not
    // be sent; nothing is posted then.
    virtual bool perform(DesktopAction action) = 0;
};

}  // namespace tavrix::platform
