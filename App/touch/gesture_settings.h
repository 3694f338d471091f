#pragma once
// What a person can tune about the gestures. A default-constructed value is
// the behaviour TAVRIX always had; the touch service applies a changed value
// at once, without reconnecting.

#include <cstdint>

namespace tavrix {

enum class SwipeMode {
    // A three-finger swipe fires when the fingers move far enough between two
    // consecutive reports (a quick flick).
    perReport,
    // It fires when the fingers have travelled far enough since they landed,
    // within the gesture's time limit (a slow, deliberate swipe works too).
    distance,
};

struct GestureSettings {
    // Content follows the fingers (the wheel turns the other way).
    bool naturalScroll = false;
    // Multiplies the distance a two-finger step scrolls.
    double scrollSpeed = 1.0;
    // Multiplies how much a pinch zooms for the same change of distance.
    double pinchSensitivity = 1.0;
    SwipeMode swipeMode = SwipeMode::perReport;
    // A single finger held still past the delay right-clicks.
    bool longPressRightClick = false;
    int64_t longPressDelayMs = 800;

    // Each gesture family on or off.
    bool twoFingerScroll = true;
    bool pinchZoom = true;
    bool twoFingerTap = true;
    bool threeFingerSwipes = true;
    bool fourFiveFingerPans = true;

    static constexpr double kMinFactor = 0.25;
    static constexpr double kMaxFactor = 4.0;
    static constexpr int64_t kMinLongPressMs = 300;
    static constexpr int64_t kMaxLongPressMs = 3000;

    bool operator==(const GestureSettings&) const = default;
};

}  // namespace tavrix
