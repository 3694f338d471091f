#pragma once
// Turns the plugin's wheel values into X wheel clicks. X has only discrete
// clicks, and toolkits scroll about three lines per click and zoom one step
// per Control+wheel click, so line deltas and zoom magnifications posted one
// click per line scroll and zoom far too fast:
// - scrolls: one click per three lines, the remainder carried to the next
//   event on the same axis, so slow scrolls still move;
// - zooms: a pinch sends one Command-modified wheel value per report, each
//   about three times the magnification reached so far in that pinch; the
//   pinch as a whole zooms one click per 0.1 of magnification.

#include <cstdint>
#include <functional>

namespace tavrix::platform::x11 {

class X11WheelCalibration {
public:
    enum class Axis { vertical = 0, horizontal = 1 };
    using ClockMs = std::function<int64_t()>;

    static constexpr double kLinesPerClick = 3.0;
    // The zoom wheel value is 3 x magnification; 10 clicks per unit of magnification.
    static constexpr int kZoomClicksPerThreeWheel = 10;
    // Zoom events further apart than this belong to different pinches.
    static constexpr int64_t kPinchGapMs = 400;

    // Without a clock the steady clock is used.
    explicit X11WheelCalibration(ClockMs nowMs = {});

    // Signed clicks for a scroll of `lines` (sign kept) on one axis.
    int scrollClicks(Axis axis, double lines);
    // Signed clicks for one zoom wheel value.
    int zoomClicks(int64_t wheel);

private:
    ClockMs m_nowMs;
    double m_carry[2] = {0, 0};
    int m_pinchSign = 0;
    int64_t m_lastZoomMs = 0;
    int64_t m_pinchClicks = 0;
};

}  // namespace tavrix::platform::x11
