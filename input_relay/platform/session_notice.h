#pragma once
// The plugin's side of running under Wayland: the console notice (once per
// process) and the rule that display changes through X are not made there.

#include "input_relay/platform/platform.h"

namespace tavrix::platform {

// Prints the Wayland notice on the console the first time it is called in a
// Wayland session; does nothing otherwise.
void announceWaylandSessionOnce();

// Whether display changes on `platform` would be ignored (X11 under Wayland).
bool displayChangesIgnored(const Platform& platform);

}  // namespace tavrix::platform
