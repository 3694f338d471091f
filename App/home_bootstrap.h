#pragma once
// The home route's bring-up (run by the router when "/home" is entered):
// binds hidapi if nobody has yet, attaches the plugin channel client to the
// host's UI-side messenger, registers the HomeController (whose onInit
// registers the touch service and the OSD controller) and shows the touch
// service's notifications as toasts.

namespace tavrix::engine {
class BinaryMessenger;
}

namespace tavrix::HomeBootstrap {

inline constexpr const char* kHomeRoute = "/home";

// Call on the UI thread. A null messenger
// leaves the plugin channel detached (the touch service then only prints
// its failures).
void start(engine::BinaryMessenger* messenger);

// Closes every controller and detaches the plugin channel client. Runs when
// the application quits, and must run before the host's messenger goes away;
// running it twice does nothing more.
void stop();

}  // namespace tavrix::HomeBootstrap
