#include "input_relay/platform/x11/x11_wheel_calibration.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace tavrix::platform::x11 {

namespace {
int64_t steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int clampToInt(double v)
{
    constexpr double limit = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(v, -limit, limit));
}
}  // namespace

X11WheelCalibration::X11WheelCalibration(ClockMs nowMs) : m_nowMs(nowMs ? std::move(nowMs) : ClockMs(&steadyMs)) { }

int X11WheelCalibration::scrollClicks(Axis axis, double lines)
{
    if (!std::isfinite(lines) || lines == 0)
        return 0;
    double& carry = m_carry[static_cast<int>(axis)];
    // A reversal starts afresh: the old direction's remainder is not owed.
    if ((carry > 0 && lines < 0) || (carry < 0 && lines > 0))
        carry = 0;
    carry += lines;
    const double clicks = std::trunc(carry / kLinesPerClick);
    const int sent = clampToInt(clicks);
    // What is left below one click; nothing when the clicks were capped.
    carry = sent == clicks ? carry - clicks * kLinesPerClick : 0;
    return sent;
}

int X11WheelCalibration::zoomClicks(int64_t wheel)
{
    if (wheel == 0)
        return 0;
    const int sign = wheel > 0 ? 1 : -1;
    const int64_t now = m_nowMs();
    if (sign != m_pinchSign || now - m_lastZoomMs > kPinchGapMs) {
        m_pinchSign = sign;
        m_pinchClicks = 0;
    }
    m_lastZoomMs = now;
    // Each value is the pinch's magnification so far: send what that adds.
    const int64_t magnitude = std::min<int64_t>(wheel > 0 ? wheel : -wheel, std::numeric_limits<int32_t>::max());
    const int64_t target = magnitude * kZoomClicksPerThreeWheel / 3;
    const int64_t clicks = std::max<int64_t>(target - m_pinchClicks, 0);
    m_pinchClicks += clicks;
    return clampToInt(static_cast<double>(sign * clicks));
}

}  // namespace tavrix::platform::x11
