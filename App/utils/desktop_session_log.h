#pragma once
// Writes the Wayland notice to the file log at start-up (the plugin prints
// it on the console).

namespace tavrix {

void logDesktopSession();

}  // namespace tavrix
