#pragma once
// Connects the screens to the system display controller: a snapshot of its
// state, and the monitor pages' display selectors kept in step with its list
// (what the user picks there becomes the controller's selection). The
// connections end with whichever side goes first.

#include "App/app/services/system_display_state.h"

namespace tavrix {

class MonitorDisplayPicker;
class SystemDisplayController;

SystemDisplayState snapshotOf(const SystemDisplayController& controller);

// `controller` null (the system display side is not up): nothing to pick.
void bindMonitorPicker(MonitorDisplayPicker& picker, SystemDisplayController* controller);

}  // namespace tavrix
