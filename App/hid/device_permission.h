#pragma once
// Telling "this user may not open the monitor" apart from other open
// failures, and the advice that goes with it: on Linux the hidraw nodes
// belong to root until the udev rule shipped with TAVRIX grants the
// logged-in user access.

#include "App/hid/hidapi_table.h"

#include <QString>

namespace tavrix {

inline constexpr const char* kUdevRuleFileName = "60-tavrix-monitor.rules";

// Whether the failed open of `devicePath` was refused for lack of
// permission: hidapi's last error says so, or the node exists and this
// process may not read and write it.
bool openWasDenied(const HidApi& api, const QString& devicePath);

// The one command that installs the udev rule and applies it to monitors
// already plugged in.
QString udevRuleInstallCommand();

// The full explanation for a refused open of `devicePath`.
QString permissionDeniedMessage(const QString& devicePath);

}  // namespace tavrix
