// A turned touch monitor: a half turn is noticed although the bounds stay,
// and gesture directions are the ones the user sees on the turned display.

#include "App/touch/display_tracker.h"
#include "tests/touch/touch_rig.h"

#include <gtest/gtest.h>

using namespace tavrix;
using namespace tavrix::test;
using engine::EncodableList;
using engine::EncodableMap;

namespace {

class Rotation : public testing::Test {
protected:
    TouchRig rig;

    void startTurned(int64_t degrees)
    {
        rig.plugin.displays = {touchDisplayMap(2, 0, 0, 4096, 4096, false, degrees)};
        ASSERT_TRUE(rig.startConnected());
    }
    ScreenPoint convert(int tx, int ty) const { return rig.controller->displayTracker().convert(tx, ty); }
};

TEST_F(Rotation, AHalfTurnIsPickedUpByPollingAndMirrorsTheCorners)
{
    startTurned(0);
    EXPECT_EQ(convert(0, 0), (ScreenPoint{0.0, 0.0}));
    rig.plugin.displays = {touchDisplayMap(2, 0, 0, 4096, 4096, false, 180)};
    rig.step(3000);
    EXPECT_EQ(rig.controller->displayTracker().targetDisplay()->rotation, 180);
    EXPECT_EQ(convert(0, 0), (ScreenPoint{4096.0, 4096.0}));
    EXPECT_EQ(convert(4096, 0), (ScreenPoint{0.0, 4096.0}));
    EXPECT_TRUE(rig.printed(QStringLiteral("📊 检测到已知显示器配置变化")));
}

TEST_F(Rotation, AHalfTurnIsPickedUpFromANotification)
{
    startTurned(90);
    rig.plugin.callApp("onDisplayConfigurationChanged",
                       EncodableMap{{"displayId", int64_t(2)},
                                    {"changeTypes", EncodableList{std::string("rotated")}},
                                    {"allDisplays", EncodableList{touchDisplayMap(2, 0, 0, 4096, 4096, false, 270)}}});
    rig.settle();
    EXPECT_FALSE(rig.printed(QStringLiteral("ℹ️ 显示器信息无实际变化")));
    EXPECT_EQ(convert(0, 0), (ScreenPoint{0.0, 4096.0}));  // 270: the panel's corner at bottom-left
    EXPECT_EQ(convert(0, 4096), (ScreenPoint{4096.0, 4096.0}));
}

TEST_F(Rotation, TheSameRotationAndBoundsAreStillNoChange)
{
    startTurned(180);
    rig.step(3000);
    EXPECT_FALSE(rig.printed(QStringLiteral("📊 检测到已知显示器配置变化")));
}

// A movement in touch units that the user sees as "up" and as "left" on a
// display turned this far.
struct TurnCase {
    int64_t degrees;
    int upX, upY;
    int leftX, leftY;
};

void PrintTo(const TurnCase& c, std::ostream* os)
{
    *os << c.degrees << "°";
}

class TurnedDirections : public Rotation, public testing::WithParamInterface<TurnCase> {
protected:
    static Report two(int cx, int cy) { return Report::touches({{cx - 50, cy - 50}, {cx + 50, cy + 50}}); }
    static Report three(int cx, int cy)
    {
        return Report::touches({{cx - 100, cy - 100}, {cx, cy}, {cx + 100, cy + 100}});
    }
};

TEST_P(TurnedDirections, TheMovementsUsedAreUpAndLeftOnTheScreen)
{
    // Keeps the table honest: the positions say the same as the directions.
    const TurnCase& c = GetParam();
    startTurned(c.degrees);
    const ScreenPoint from = convert(2000, 2000);
    const ScreenPoint up = convert(2000 + c.upX, 2000 + c.upY);
    const ScreenPoint left = convert(2000 + c.leftX, 2000 + c.leftY);
    EXPECT_LT(up.y, from.y);
    EXPECT_DOUBLE_EQ(up.x, from.x);
    EXPECT_LT(left.x, from.x);
    EXPECT_DOUBLE_EQ(left.y, from.y);
}

TEST_P(TurnedDirections, TwoFingersMovedUpOnTheScreenScrollUp)
{
    const TurnCase& c = GetParam();
    startTurned(c.degrees);
    rig.at(100, two(2000, 2000));
    rig.at(110, two(2000 + c.upX, 2000 + c.upY));
    const auto scrolls = rig.plugin.named("scrollWheel");
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_DOUBLE_EQ(scrolls[0].real("deltaX"), 0.0);
    EXPECT_DOUBLE_EQ(scrolls[0].real("deltaY"), 200.0);
}

TEST_P(TurnedDirections, TwoFingersMovedLeftOnTheScreenScrollLeft)
{
    const TurnCase& c = GetParam();
    startTurned(c.degrees);
    rig.at(100, two(2000, 2000));
    rig.at(110, two(2000 + c.leftX, 2000 + c.leftY));
    const auto scrolls = rig.plugin.named("scrollWheel");
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_DOUBLE_EQ(scrolls[0].real("deltaX"), -200.0);
    EXPECT_DOUBLE_EQ(scrolls[0].real("deltaY"), 0.0);
}

TEST_P(TurnedDirections, ThreeFingersSwipedLeftOnTheScreenPanLeft)
{
    const TurnCase& c = GetParam();
    startTurned(c.degrees);
    rig.at(100, three(2000, 2000));
    rig.at(110, three(2000 + c.leftX * 2, 2000 + c.leftY * 2));  // 80 units
    const auto pans = rig.plugin.named("simulateThreeFingerPan");
    ASSERT_EQ(pans.size(), 1u);
    EXPECT_DOUBLE_EQ(pans[0].real("endX") - pans[0].real("startX"), -300.0);
    EXPECT_DOUBLE_EQ(pans[0].real("endY"), pans[0].real("startY"));
    EXPECT_TRUE(rig.plugin.named("simulateMissionControlAdvanced").empty());
}

TEST_P(TurnedDirections, ThreeFingersSwipedUpOnTheScreenOpenTheOverview)
{
    const TurnCase& c = GetParam();
    startTurned(c.degrees);
    rig.at(100, three(2000, 2000));
    rig.at(110, three(2000 + c.upX * 2, 2000 + c.upY * 2));
    EXPECT_EQ(rig.plugin.named("simulateMissionControlAdvanced").size(), 1u);
    EXPECT_TRUE(rig.plugin.named("simulateThreeFingerPan").empty());
}

INSTANTIATE_TEST_SUITE_P(Turns, TurnedDirections,
                         testing::Values(TurnCase{0, 0, -40, -40, 0}, TurnCase{90, -40, 0, 0, 40},
                                         TurnCase{180, 0, 40, 40, 0}, TurnCase{270, 40, 0, 0, -40}),
                         [](const auto& info) { return std::to_string(info.param.degrees); });

}  // namespace
