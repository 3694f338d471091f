#pragma once
// Connects the screens to the system display controller: every notification
// of the controller becomes a fresh snapshot for the page (and a fresh list
// for the monitor pages' display selectors), and what the user picks on a
// page becomes the controller's change. The connections end with whichever
// side goes first.

#include "App/app/services/system_display_state.h"

namespace tavrix {

class MonitorDisplayPicker;
class SystemDisplayController;
class SystemDisplayViewModel;

SystemDisplayState snapshotOf(const SystemDisplayController& controller);

void bindSystemDisplayPage(SystemDisplayViewModel& page, SystemDisplayController& controller);

// `controller` null (the system display side is not up): nothing to pick.
void bindMonitorPicker(MonitorDisplayPicker& picker, SystemDisplayController* controller);

}  // namespace tavrix
