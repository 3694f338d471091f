#pragma once
// The plugin's side of running under Wayland: the console notice (once per
// process) and the rule that display changes through X are not made there.

#include "input_relay/platform/platform.h"

namespace tavrix::platform {

// Prints, the first time it is called in a Wayland session, that X11 reaches
// only XWayland there (a compositor TAVRIX cannot configure); does nothing
// otherwise.
void announceWaylandSessionOnce();

// Whether display changes on `platform` would be ignored (X11 under Wayland).
bool displayChangesIgnored(const Platform& platform);

}  // namespace tavrix::platform
