// Two to six fingers, end to end through the read stream to the fake plugin.

#include "tests/touch/touch_rig.h"

#include <gtest/gtest.h>

using namespace tavrix;
using namespace tavrix::test;

namespace {

class MultiFinger : public testing::Test {
protected:
    TouchRig rig;

    void SetUp() override { ASSERT_TRUE(rig.startConnected()); }

    static Report two(int x1, int y1, int x2, int y2) { return Report::touches({{x1, y1}, {x2, y2}}); }
    // The middle finger sits on the centre, so moving cx or cy shifts the gesture's centre by the
    // same amount.
    static Report three(int cx, int cy) { return Report::touches({{cx - 100, cy}, {cx, cy}, {cx + 100, cy}}); }
    // Fingers 100 units apart with the centre midway between the inner two, where no finger rests.
    static Report four(int cx, int cy)
    {
        return Report::touches({{cx - 150, cy}, {cx - 50, cy}, {cx + 50, cy}, {cx + 150, cy}});
    }
};

// The distance grows from 100 to 1130 - 970 = 160, and 60 units give 0.12, or 0.002 per unit. The
// repeated report zooms again, which shows that the change is measured from the start of the
// gesture and not from the previous report.
TEST_F(MultiFinger, SpreadingSixtyUnitsZoomsByPointTwelveOnEveryReportAboveFifty)
{
    rig.at(100, two(1000, 1000, 1100, 1000));  // start distance 100
    rig.at(110, two(970, 1000, 1130, 1000));   // 160: +60, centre unchanged
    rig.at(120, two(970, 1000, 1130, 1000));   // still +60
    const auto zooms = rig.plugin.named("simulateZoom");
    ASSERT_EQ(zooms.size(), 2u);
    EXPECT_NEAR(zooms[0].real("magnification"), 0.12, 1e-12);
    EXPECT_DOUBLE_EQ(zooms[0].real("x"), 1050.0);
    EXPECT_DOUBLE_EQ(zooms[0].real("y"), 1000.0);
    EXPECT_TRUE(rig.controller->isTwoFingerZooming());
    // The centre stays at (970 + 1130) / 2 = 1050, so the same reports must not count as a scroll.
    EXPECT_TRUE(rig.plugin.named("scrollWheel").empty());

    // Lifting ends the zoom state, and a gesture that zoomed must not also end as a two-finger
    // tap.
    rig.at(130, Report::none());
    EXPECT_FALSE(rig.controller->isTwoFingerZooming());
    EXPECT_TRUE(rig.plugin.named("rightClick").empty());
}

// The same factor with the sign reversed: 180 - 300 = -120 units give -0.24. Both pairs are
// centred on 1050, so only the distance changes.
TEST_F(MultiFinger, PinchingZoomsOutWithNegativeMagnification)
{
    rig.at(100, two(900, 1000, 1200, 1000));  // 300
    rig.at(110, two(960, 1000, 1140, 1000));  // 180: -120
    const auto zooms = rig.plugin.named("simulateZoom");
    ASSERT_EQ(zooms.size(), 1u);
    EXPECT_NEAR(zooms[0].real("magnification"), -0.24, 1e-12);
}

// Upward movement lowers y but gives a positive deltaY, five per unit: 40 units give 200. The
// event is placed at the current centre, so the second one sits at y 880 and the throttled
// position 920 is never sent.
TEST_F(MultiFinger, ScrollingFortyUpSendsPlusTwoHundredAtMostEveryHundredMs)
{
    rig.at(100, two(1000, 1000, 1100, 1000));
    rig.at(110, two(1000, 960, 1100, 960));  // centre 40 up
    rig.at(160, two(1000, 920, 1100, 920));  // 50 ms later: throttled
    rig.at(210, two(1000, 880, 1100, 880));  // 100 ms after the first: sent
    const auto scrolls = rig.plugin.named("scrollWheel");
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_DOUBLE_EQ(scrolls[0].real("deltaX"), 0.0);
    EXPECT_DOUBLE_EQ(scrolls[0].real("deltaY"), 200.0);
    EXPECT_DOUBLE_EQ(scrolls[0].real("x"), 1050.0);
    EXPECT_DOUBLE_EQ(scrolls[0].real("y"), 960.0);
    EXPECT_DOUBLE_EQ(scrolls[1].real("y"), 880.0);
    EXPECT_TRUE(rig.controller->isTwoFingerSwiping());
}

// A shift applied to both fingers and the scroll it should cause; two zero deltas mean that
// nothing may be sent.
struct ScrollCase {
    const char* name;
    int dx, dy;
    double deltaX, deltaY;
};

void PrintTo(const ScrollCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScrollDirection : public MultiFinger, public testing::WithParamInterface<ScrollCase> { };

TEST_P(ScrollDirection, MainAxisBeyondThirtyOtherAxisBelowThirty)
{
    const ScrollCase& c = GetParam();
    rig.at(100, two(1000, 1000, 1100, 1000));
    // Both fingers move by the same offset, so their distance stays 100 and zooming cannot
    // interfere.
    rig.at(110, two(1000 + c.dx, 1000 + c.dy, 1100 + c.dx, 1000 + c.dy));
    const auto scrolls = rig.plugin.named("scrollWheel");
    if (c.deltaX == 0 && c.deltaY == 0) {
        EXPECT_TRUE(scrolls.empty());
        return;
    }
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_DOUBLE_EQ(scrolls[0].real("deltaX"), c.deltaX);
    EXPECT_DOUBLE_EQ(scrolls[0].real("deltaY"), c.deltaY);
}

// The limits are strict on both axes: 30 is not enough to scroll, while 29 on the other axis is
// still tolerated. With 31 on both axes neither direction wins and nothing is sent. Down and left
// are negative, as -31 * 5 = -155 and -40 * 5 = -200 show.
INSTANTIATE_TEST_SUITE_P(Directions, ScrollDirection,
                         testing::Values(ScrollCase{"down", 0, 31, 0, -155}, ScrollCase{"right", 31, 0, 155, 0},
                                         ScrollCase{"left", -40, 29, -200, 0}, ScrollCase{"exactly30", 0, 30, 0, 0},
                                         ScrollCase{"diagonal", 31, 31, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first report starts the gesture, the second makes it a tap candidate and the lift sends the
// click at the centre between the fingers.
TEST_F(MultiFinger, RestingTwoFingersRightClickOnLiftThenCoolDownForFiveHundredMs)
{
    rig.at(100, two(1000, 1000, 1100, 1200));
    rig.at(200, two(1000, 1000, 1100, 1200));  // tap candidate at centre (1050, 1100)
    rig.at(300, two(1000, 1000, 1100, 1200));  // 200 ms resting
    EXPECT_TRUE(rig.plugin.named("rightClick").empty()) << "fires only when the fingers lift";
    rig.at(310, Report::none());
    auto clicks = rig.plugin.named("rightClick");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_DOUBLE_EQ(clicks[0].real("x"), 1050.0);
    EXPECT_DOUBLE_EQ(clicks[0].real("y"), 1100.0);

    rig.at(400, two(2000, 1000, 2100, 1000));
    rig.at(500, two(2000, 1000, 2100, 1000));
    rig.at(610, Report::none());  // 300 ms after the tap
    EXPECT_EQ(rig.plugin.named("rightClick").size(), 1u);
    EXPECT_TRUE(rig.printed(QStringLiteral("🎯 双指轻点冷却中，距离上次: 300ms")));

    // The refused tap at 610 does not restart the cooldown: counted from there only 200 ms would
    // have passed at 810, but counted from the accepted tap at 310 it is exactly 500, which is
    // enough.
    rig.at(700, two(2000, 1000, 2100, 1000));
    rig.at(750, two(2000, 1000, 2100, 1000));
    rig.at(810, Report::none());  // 500 ms after the tap
    EXPECT_EQ(rig.plugin.named("rightClick").size(), 2u);
}

// The third report repeats the second, so the fingers are at rest again, yet the earlier movement
// of 4 units still rules out a tap.
TEST_F(MultiFinger, FourUnitsOfMovementCancelTheTapForTheWholeGesture)
{
    rig.at(100, two(1000, 1000, 1100, 1000));
    rig.at(110, two(1004, 1000, 1104, 1000));
    rig.at(120, two(1004, 1000, 1104, 1000));
    rig.at(130, Report::none());
    EXPECT_TRUE(rig.plugin.named("rightClick").empty());
}

// The pan starts at the centre where the swipe was recognised, 1940, and runs 300 further left to
// 1640. The reports at 120 and 130 move on in the same direction but send nothing, since the
// gesture has already been used.
TEST_F(MultiFinger, ThreeFingersSixtyLeftPanThreeHundredLeftOncePerGesture)
{
    rig.at(100, three(2000, 1000));
    rig.at(110, three(1940, 1000));
    rig.at(120, three(1800, 1000));
    rig.at(130, three(1600, 1000));
    const auto pans = rig.plugin.named("simulateThreeFingerPan");
    ASSERT_EQ(pans.size(), 1u);
    EXPECT_DOUBLE_EQ(pans[0].real("startX"), 1940.0);
    EXPECT_DOUBLE_EQ(pans[0].real("endX"), 1640.0);
    EXPECT_DOUBLE_EQ(pans[0].real("startY"), 1000.0);
    EXPECT_DOUBLE_EQ(pans[0].real("endY"), 1000.0);
    EXPECT_DOUBLE_EQ(pans[0].real("duration"), 0.8);

    rig.at(140, Report::none());
    // Only 500 ms after the pan at 110, so the swipe that follows is refused. The lift at 1200
    // ends that gesture, and the next swipe at 1220 comes 1110 ms after the first pan.
    rig.at(600, three(2000, 1000));
    rig.at(610, three(2200, 1000));  // a new gesture, but within the 1 s cooldown
    EXPECT_EQ(rig.plugin.named("simulateThreeFingerPan").size(), 1u);
    rig.at(1200, Report::none());
    rig.at(1210, three(2000, 1000));
    rig.at(1220, three(2200, 1000));  // 200 right: length 400
    const auto later = rig.plugin.named("simulateThreeFingerPan");
    ASSERT_EQ(later.size(), 2u);
    EXPECT_DOUBLE_EQ(later[1].real("endX") - later[1].real("startX"), 400.0);
}

// The report at 2101 is 100 units left of the start but too late to count. The one at 2110 is
// another 100 further left and still sends nothing; the pan comes only at 2120.
TEST_F(MultiFinger, ThreeFingerGestureTimesOutAfterTwoSeconds)
{
    rig.at(100, three(2000, 1000));
    rig.at(2101, three(1900, 1000));  // 2001 ms after the start
    EXPECT_TRUE(rig.plugin.named("simulateThreeFingerPan").empty());
    rig.at(2110, three(1800, 1000));  // the timed-out report started a new gesture
    EXPECT_TRUE(rig.plugin.named("simulateThreeFingerPan").empty());
    rig.at(2120, three(1700, 1000));
    EXPECT_EQ(rig.plugin.named("simulateThreeFingerPan").size(), 1u);
}

// The same upward swipe opens and closes, depending on the active flag. The swipe at 1510 comes
// 1400 ms after the switch at 110 and is dropped; at 3110 exactly 3000 ms have passed and the lock
// no longer holds.
TEST_F(MultiFinger, MissionControlOpensLocksThreeSecondsThenClosesWithEscape)
{
    rig.at(100, three(2000, 2000));
    rig.at(110, three(2000, 1940));  // 60 up
    EXPECT_EQ(rig.plugin.named("simulateMissionControlAdvanced").size(), 1u);
    EXPECT_TRUE(rig.controller->isMissionControlActive());
    rig.at(120, Report::none());

    rig.at(1500, three(2000, 2000));
    rig.at(1510, three(2000, 1900));  // within 3 s of the switch: ignored
    rig.at(1520, Report::none());
    EXPECT_TRUE(rig.printed(QStringLiteral("禁用三指手势")));
    EXPECT_TRUE(rig.plugin.named("simulateKeyPress").empty());

    rig.at(3110, three(2000, 2000));  // 3000 ms after the switch: unlocked, new gesture
    rig.at(3120, three(2000, 1900));
    const auto keys = rig.plugin.named("simulateKeyPress");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].map().find("keyCode")->toInt(), 53);
    ASSERT_TRUE(keys[0].map().find("modifiers")->toList());
    // The key is sent without modifiers, as an empty list and not as a missing entry.
    EXPECT_TRUE(keys[0].map().find("modifiers")->toList()->empty());
    EXPECT_FALSE(rig.controller->isMissionControlActive());
}

// By 3200 the lock from opening at 110 has run out, so what blocks the later swipe is a new lock
// set by the tap. The lift at 3250 plus 150 ms of confirmation gives 3400, and 3000 ms more gives
// 6400.
TEST_F(MultiFinger, TapWhileMissionControlIsOpenClosesItAndLocksThreeFingers)
{
    rig.at(100, three(2000, 2000));
    rig.at(110, three(2000, 1940));
    rig.at(120, Report::none());
    ASSERT_TRUE(rig.controller->isMissionControlActive());

    rig.at(3200, Report::touches({{500, 500}}));
    rig.at(3250, Report::none());
    rig.stepTo(3400);  // the tap is confirmed at 3400
    EXPECT_EQ(rig.plugin.named("click").size(), 1u);
    EXPECT_FALSE(rig.controller->isMissionControlActive());

    rig.at(4000, three(2000, 2000));
    rig.at(4010, three(2000, 1900));  // locked until 6400
    EXPECT_EQ(rig.plugin.named("simulateMissionControlAdvanced").size(), 1u);
}

// Four fingers pan even while resting, 150 to the right each time, with neither a cooldown nor a
// once-per-gesture limit: twenty reports 5 ms apart give twenty pans when the plugin replies
// without delay.
TEST_F(MultiFinger, FourFingersSendOnePanPerReportFiveFingersPanDown)
{
    for (int i = 0; i < 20; ++i)
        rig.at(100 + i * 5, four(2000, 1000));
    const auto pans = rig.plugin.named("simulateFourFingerPan");
    ASSERT_EQ(pans.size(), 20u);
    EXPECT_DOUBLE_EQ(pans[0].real("startX"), 2000.0);
    EXPECT_DOUBLE_EQ(pans[0].real("endX"), 2150.0);
    EXPECT_DOUBLE_EQ(pans[0].real("endY"), 1000.0);
    EXPECT_DOUBLE_EQ(pans[0].real("duration"), 0.5);

    // The fifth finger joins without a lift in between. The centre is the mean of 1000 to 1400,
    // which is 1200, and the pan goes 100 down with x unchanged.
    rig.at(300, Report::touches({{1000, 1000}, {1100, 1000}, {1200, 1000}, {1300, 1000}, {1400, 1000}}));
    const auto five = rig.plugin.named("simulateFiveFingerPan");
    ASSERT_EQ(five.size(), 1u);
    EXPECT_DOUBLE_EQ(five[0].real("startX"), 1200.0);
    EXPECT_DOUBLE_EQ(five[0].real("endX"), 1200.0);
    EXPECT_DOUBLE_EQ(five[0].real("endY"), 1100.0);
}

// Six fingers produce a message and no input event, but they still count as multi-touch.
TEST_F(MultiFinger, SixFingersAreNotSupportedAndSetTheLatch)
{
    rig.at(100, Report::touches({{100, 100}, {200, 100}, {300, 100}, {400, 100}, {500, 100}, {600, 100}}));
    EXPECT_TRUE(rig.printed(QStringLiteral("🎯 不支持的触摸点数量: 6")));
    EXPECT_TRUE(rig.controller->isMultiTouchActive());
    EXPECT_TRUE(rig.plugin.inputMethods().empty());
}

// Two reports with two fingers announce the multi-touch only once. Dropping to one finger clears
// the flag without waiting for a full lift, and after the lift the next pair is announced as a new
// start.
TEST_F(MultiFinger, OneFingerLeftAfterTwoContinuesAndTheLiftResetsEverything)
{
    rig.at(100, two(1000, 1000, 1100, 1000));
    rig.at(110, two(1000, 1000, 1100, 1000));
    EXPECT_EQ(rig.countPrinted(QStringLiteral("检测到多指触摸(2个)")), 1);
    rig.at(120, Report::touches({{1000, 1000}}));
    EXPECT_FALSE(rig.controller->isMultiTouchActive());
    EXPECT_EQ(rig.plugin.named("moveMouse").size(), 1u) << "the remaining finger reaches the recogniser";
    rig.at(130, Report::none());
    rig.at(140, two(1000, 1000, 1100, 1000));  // a fresh two-finger gesture
    EXPECT_TRUE(rig.printed(QStringLiteral("双指触摸开始")));
    EXPECT_EQ(rig.countPrinted(QStringLiteral("双指触摸开始")), 2);
}

// Reports 0 to 24 arrive and the five oldest are dropped, so the log runs from X=5 to X=24 with
// the newest last.
TEST_F(MultiFinger, TouchLogKeepsTheLastTwentyReportsAndDisconnectClearsIt)
{
    for (int i = 0; i < 25; ++i)
        rig.at(100 + i * 10, Report::touches({{i, 7}}));
    const QStringList& log = rig.controller->touchLog();
    ASSERT_EQ(log.size(), 20);
    EXPECT_EQ(log.first(), QStringLiteral("触摸点1: X=5, Y=7 按下"));
    EXPECT_EQ(log.last(), QStringLiteral("触摸点1: X=24, Y=7 按下"));

    rig.controller->setAutoConnectEnabled(false);
    EXPECT_TRUE(rig.controller->touchLog().isEmpty());
}

TEST_F(MultiFinger, ShortBlockChangesNothing)
{
    rig.at(100, Report::touches({{10, 10}}));
    std::vector<uint8_t> block = Report::touches({{900, 900}, {1000, 900}}).bytes;
    // Built from two touches and then set to 83 bytes, the block must be ignored as a whole: log
    // and touch points still show the one finger from the report before.
    block.resize(83);
    rig.deliver(block);
    EXPECT_EQ(rig.controller->touchLog().size(), 1);
    EXPECT_EQ(rig.controller->currentTouchPoints().size(), 1);
}

}  // namespace
