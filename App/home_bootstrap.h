#pragma once
// Brings up the home route's controllers once the root of the interface is
// shown: binds hidapi if nobody has yet, attaches the plugin channel client
// to the host's UI-side messenger, and registers the HomeController (whose
// onInit registers the touch service and the OSD controller).

namespace tavrix::engine {
class BinaryMessenger;
}

namespace tavrix::HomeBootstrap {

inline constexpr const char* kHomeRoute = "/home";

// Call once, on the UI thread, after the root is shown. A null messenger
// leaves the plugin channel detached (the touch service then only prints
// its failures).
void start(engine::BinaryMessenger* messenger);

}  // namespace tavrix::HomeBootstrap
