#pragma once
// Opening Mission Control (shortcuts, scripts, held keys and a four-way
// attempt through the running system) and the four-finger swipe directions.
// Where the platform has desktop actions (X11), the advanced attempt is the
// desktop's overview shortcut instead, without the pauses between methods.

#include "input_relay/events/keyboard_operations.h"
#include "input_relay/platform/platform.h"

#include <QString>

namespace tavrix::input_relay {

class SystemGestures {
public:
    SystemGestures(platform::Platform& platform, KeyboardOperations& keyboard);

    void simulateMissionControl();
    void simulateMissionControlAppleScript();
    void simulateMissionControlSystemEvent();
    void simulateMissionControlAdvanced();
    void simulateFourFingerSwipe(const QString& direction);

private:
    void launchMissionControlBundle();
    void runExposeLauncherCommand();

    platform::Sleeper& m_sleeper;
    platform::ProcessRunner& m_processes;
    platform::Workspace& m_workspace;
    platform::DesktopActions* m_desktop;
    KeyboardOperations& m_keyboard;
};

}  // namespace tavrix::input_relay
