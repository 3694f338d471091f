#pragma once
// The gesture settings beside the touch service: registered (permanent) with
// the session kind the touch service found, and handed to the touch service
// at once and after every change.

namespace tavrix {

class ControllerRegistry;
class HidTouchController;
class TouchSettingsController;

// Call after the touch service is registered (without one, the settings are
// kept and shown, and nothing applies them).
void connectGestureSettings(ControllerRegistry& registry);

// Hands `settings`' values to `touch` now and after every change, for as long
// as the touch service lives.
void connectGestureSettings(TouchSettingsController& settings, HidTouchController& touch);

}  // namespace tavrix
