#pragma once
// The gesture settings beside the touch service: registered (permanent) with
// the session kind the touch service found, and handed to the touch service
// at once and after every change.

namespace tavrix {

class ControllerRegistry;

// Call after the touch service is registered (without one, the settings are
// kept and shown, and nothing applies them).
void connectGestureSettings(ControllerRegistry& registry);

}  // namespace tavrix
