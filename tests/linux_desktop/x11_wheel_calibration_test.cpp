// Line deltas and zoom values turned into X wheel clicks, in virtual time.

#include "input_relay/platform/x11/x11_wheel_calibration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

using tavrix::platform::x11::X11WheelCalibration;
using Axis = X11WheelCalibration::Axis;

namespace {

struct ScrollCase {
    const char* name;
    std::vector<double> lines;  // per event, one axis
    std::vector<int> clicks;    // expected per event
};

class ScrollCalibration : public testing::TestWithParam<ScrollCase> { };

TEST_P(ScrollCalibration, OneClickPerThreeLinesWithTheRemainderCarried)
{
    X11WheelCalibration wheel([] { return int64_t(0); });
    const ScrollCase& c = GetParam();
    std::vector<int> clicks;
    for (double lines : c.lines)
        clicks.push_back(wheel.scrollClicks(Axis::vertical, lines));
    EXPECT_EQ(clicks, c.clicks);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollCalibration,
                         testing::Values(
                             // A two-finger scroll of 40 panel units per report: deltaY 200, 20 lines.
                             ScrollCase{"twoFingerReports", {20, 20, 20, 20}, {6, 7, 7, 6}},
                             // A slow scroll still moves: 2.5 lines per event.
                             ScrollCase{"slow", {2.5, 2.5, 2.5, 2.5, 2.5, 2.5}, {0, 1, 1, 1, 1, 1}},
                             ScrollCase{"down", {-4, -4, -1}, {-1, -1, -1}},
                             // A reversal does not pay out the other direction's remainder.
                             ScrollCase{"reversal", {2, -2, -1, 2.9}, {0, 0, -1, 0}},
                             // Absurd values neither fail nor leave a debt for later events.
                             ScrollCase{"nothingNotANumberOrHuge",
                                        {0, std::numeric_limits<double>::quiet_NaN(), 1e300, 1},
                                        {0, 0, 2147483647, 0}}),
                         [](const testing::TestParamInfo<ScrollCase>& info) { return std::string(info.param.name); });

TEST(ScrollCalibrationAxes, AxesCarrySeparately)
{
    X11WheelCalibration wheel([] { return int64_t(0); });
    EXPECT_EQ(wheel.scrollClicks(Axis::vertical, 2), 0);
    EXPECT_EQ(wheel.scrollClicks(Axis::horizontal, 2), 0);
    EXPECT_EQ(wheel.scrollClicks(Axis::vertical, 1), 1);
    EXPECT_EQ(wheel.scrollClicks(Axis::horizontal, -2), 0) << "the reversal dropped the horizontal remainder";
}

// The zoom values of one pinch, as the plugin posts them for two fingers
// that start 400 panel units apart and spread by 30 per report: the
// magnification so far is 0.002 x (spread - 400), the wheel value
// max(trunc(3 x magnification), 1).
std::vector<int64_t> pinchWheelValues(int finalSpread)
{
    std::vector<int64_t> values;
    for (int spread = 460; spread <= finalSpread; spread += 30) {
        const double magnification = 0.002 * (spread - 400);
        values.push_back(std::max<int64_t>(int64_t(3 * magnification), 1));
    }
    return values;
}

struct PinchCase {
    const char* name;
    int finalSpread;
    int expectedClicks;  // one per 0.1 of the magnification reached, in thirds of a wheel value
};

class PinchCalibration : public testing::TestWithParam<PinchCase> { };

TEST_P(PinchCalibration, ZoomsInProportionToTheMagnificationReached)
{
    int64_t now = 0;
    X11WheelCalibration wheel([&now] { return now; });
    int clicks = 0;
    for (int64_t value : pinchWheelValues(GetParam().finalSpread)) {
        clicks += wheel.zoomClicks(value);
        now += 8;
    }
    EXPECT_EQ(clicks, GetParam().expectedClicks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PinchCalibration,
    testing::Values(PinchCase{"small", 520, 3},        // magnification 0.24: the least zoom a pinch gives
                    PinchCase{"doubling", 790, 6},     // 400 -> 790: magnification 0.78, wheel 2
                    PinchCase{"fourfold", 1600, 23}),  // magnification 2.4, wheel 7 (it was about 130 clicks)
    [](const testing::TestParamInfo<PinchCase>& info) { return std::string(info.param.name); });

TEST(PinchCalibrationBoundaries, APauseOrAReversalStartsANewPinch)
{
    int64_t now = 0;
    X11WheelCalibration wheel([&now] { return now; });
    EXPECT_EQ(wheel.zoomClicks(2), 6);
    now += 100;
    EXPECT_EQ(wheel.zoomClicks(2), 0) << "the same magnification again adds nothing";
    EXPECT_EQ(wheel.zoomClicks(1), 0) << "less than reached: no zoom back";
    now += X11WheelCalibration::kPinchGapMs + 1;
    EXPECT_EQ(wheel.zoomClicks(1), 3) << "a new pinch";
    now += 10;
    EXPECT_EQ(wheel.zoomClicks(-3), -10) << "zooming out is a new pinch";
    EXPECT_EQ(wheel.zoomClicks(-4), -3);
    EXPECT_EQ(wheel.zoomClicks(0), 0);
}

}  // namespace
