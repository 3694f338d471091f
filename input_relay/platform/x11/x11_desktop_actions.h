#pragma once
// Desktop actions on X11: the chosen desktop's keyboard shortcut, pressed
// through XTest.

#include "input_relay/platform/desktop/desktop_shortcuts.h"
#include "input_relay/platform/desktop_actions.h"

namespace tavrix::platform::x11 {

class X11EventPoster;

class X11DesktopActions : public DesktopActions {
public:
    X11DesktopActions(X11EventPoster& events, DesktopShortcuts shortcuts);

    bool perform(DesktopAction action) override;
    const DesktopShortcuts& shortcuts() const { return m_shortcuts; }

private:
    X11EventPoster& m_events;
    DesktopShortcuts m_shortcuts;
};

}  // namespace tavrix::platform::x11
