// Gestures played the way fingers really land and lift: a report apart, with
// the plugin slow to answer, with the monitor pulled out mid-touch.

#include "tests/touch/touch_rig.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tavrix;
using namespace tavrix::test;

namespace {

// The events that press or release the left button. Pointer moves and right clicks are left out
// because a multi-finger gesture may legitimately cause them.
bool isLeftButtonEvent(const std::string& method)
{
    return method == "click" || method == "doubleClick" || method == "mouseDown" || method == "mouseUp"
        || method == "mouseDrag";
}

// All fingers share one offset, so changing cx moves the swipe's centre without changing the
// finger spacing.
Report three(int cx, int cy)
{
    return Report::touches({{cx - 100, cy}, {cx, cy}, {cx + 100, cy}});
}

Report four(int cx, int cy)
{
    return Report::touches({{cx - 150, cy}, {cx - 50, cy}, {cx + 50, cy}, {cx + 150, cy}});
}

class RealFingers : public testing::Test {
protected:
    TouchRig rig;

    void SetUp() override { ASSERT_TRUE(rig.startConnected()); }

    // Keeps the order in which the plugin received the events, so tests can compare complete
    // sequences such as down, drag, up and not just counts.
    std::vector<std::string> leftButtonEvents() const
    {
        std::vector<std::string> out;
        for (const std::string& m : rig.plugin.inputMethods())
            if (isLeftButtonEvent(m))
                out.push_back(m);
        return out;
    }
};

// ---- staggered landings and lifts ----

struct StaggeredCase {
    const char* name;
    std::vector<Report> reports;  // one every 10 ms, then the lift
    const char* expectedMethod;   // what the gesture itself sends
};

void PrintTo(const StaggeredCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each case has at least one report with fewer fingers than the gesture needs, at its beginning,
// its end or both.
class Staggered : public RealFingers, public testing::WithParamInterface<StaggeredCase> { };

// A lone finger in those reports could be taken for a tap or a drag, so no left-button event may
// follow. The second check keeps a controller that ignores everything from passing.
TEST_P(Staggered, NoLeftButtonEventComesOfTheFingersLandingOrLiftingApart)
{
    const StaggeredCase& c = GetParam();
    int64_t t = 100;
    for (const Report& r : c.reports) {
        rig.at(t, r);
        t += 10;
    }
    // The lift comes 10 ms after the last report, at the same spacing as the others. The wait
    // afterwards matters because a click is held back for confirmation and would otherwise be
    // missed.
    rig.at(t, Report::none());
    rig.step(1000);  // well past any click confirmation
    EXPECT_EQ(leftButtonEvents(), std::vector<std::string>{}) << c.name;
    EXPECT_FALSE(rig.plugin.named(c.expectedMethod).empty()) << "the gesture itself still works";
}

// The tap cases repeat the two-finger report because the second one makes the tap a candidate. The
// others cross their thresholds while all fingers are down: the scroll centre rises from 1000 to
// 950, the pinch opens from 100 to 200 and the three-finger centre goes from 2000 to 1940, before
// the fingers leave one by one.
INSTANTIATE_TEST_SUITE_P(
    Landings, Staggered,
    testing::Values(StaggeredCase{"TwoFingerTapLiftingAReportApart",
                                  {Report::touches({{1000, 1000}, {1100, 1000}}),
                                   Report::touches({{1000, 1000}, {1100, 1000}}), Report::touches({{1000, 1000}})},
                                  "rightClick"},
                    StaggeredCase{"TwoFingerTapLandingAndLiftingApart",
                                  {Report::touches({{1000, 1000}}), Report::touches({{1000, 1000}, {1100, 1000}}),
                                   Report::touches({{1000, 1000}, {1100, 1000}}), Report::touches({{1100, 1000}})},
                                  "rightClick"},
                    StaggeredCase{"ScrollWhoseFirstFingerLandsAReportEarly",
                                  {Report::touches({{1000, 1000}}), Report::touches({{1000, 1000}, {1100, 1000}}),
                                   Report::touches({{1000, 950}, {1100, 950}}),
                                   Report::touches({{1000, 900}, {1100, 900}}),
                                   Report::touches({{1000, 800}, {1100, 800}}), Report::touches({{1000, 800}})},
                                  "scrollWheel"},
                    StaggeredCase{"PinchWithTheSecondFingerLandingLate",
                                  {Report::touches({{1000, 1000}}), Report::touches({{1000, 1000}}),
                                   Report::touches({{1000, 1000}, {1100, 1000}}),
                                   Report::touches({{950, 1000}, {1150, 1000}}), Report::touches({{1150, 1000}})},
                                  "simulateZoom"},
                    StaggeredCase{"ThreeFingerSwipeBuiltUpOneFingerAtATime",
                                  {Report::touches({{1900, 1000}}), Report::touches({{1900, 1000}, {2000, 1000}}),
                                   three(2000, 1000), three(1940, 1000), three(1880, 1000),
                                   Report::touches({{1780, 1000}, {1880, 1000}}), Report::touches({{1880, 1000}})},
                                  "simulateThreeFingerPan"}),
    [](const auto& info) { return std::string(info.param.name); });

// A finger that lands alone starts a drag after as little as 20 units; this one travels 400 and
// only moves the pointer, because it is left over from a two-finger touch. That restriction ends
// with the full lift at 210.
TEST_F(RealFingers, TheFingerLeftBehindOnlyMovesThePointerUntilAllHaveLifted)
{
    rig.at(100, Report::touches({{1000, 1000}, {1100, 1000}}));
    rig.at(110, Report::touches({{1000, 1000}}));
    rig.at(200, Report::touches({{1400, 1000}}));  // travels far: no drag
    rig.at(210, Report::none());
    rig.step(500);
    EXPECT_EQ(leftButtonEvents(), std::vector<std::string>{});
    const auto moves = rig.plugin.named("moveMouse");
    ASSERT_FALSE(moves.empty());
    EXPECT_DOUBLE_EQ(moves.back().real("x"), 1400.0);

    rig.at(600, Report::touches({{500, 500}}));  // a new touch after the full lift is a tap again
    rig.at(650, Report::none());
    rig.step(200);
    EXPECT_EQ(rig.plugin.named("click").size(), 1u);
}

// A button already pressed must be released even though the gesture has changed, or it would stay
// down. The position 1030 arrives together with the second finger and does not reach the drag, so
// the release happens at 1020. The later single-finger report and the lift add no second release.
TEST_F(RealFingers, ADragUnderWayWhenTheSecondFingerLandsStillEndsWithItsMouseUp)
{
    rig.at(100, Report::touches({{1000, 1000}}));
    rig.at(110, Report::touches({{1020, 1000}}));  // mouseDown at (1000, 1000)
    rig.at(120, Report::touches({{1030, 1000}, {1200, 1000}}));
    rig.at(130, Report::touches({{1030, 1000}}));
    rig.at(140, Report::none());
    rig.step(500);
    EXPECT_EQ(leftButtonEvents(), (std::vector<std::string>{"mouseDown", "mouseDrag", "mouseUp"}));
    const auto up = rig.plugin.named("mouseUp");
    EXPECT_DOUBLE_EQ(up[0].real("x"), 1020.0);  // the drag's last point
}

// The tap lifted at 150 would be confirmed at 300. The finger at 200 is close enough for a double
// click, but a second finger at 210 turns it into another gesture. The first tap must then be
// clicked at its own position, 1000, and not be lost with the abandoned double click.
TEST_F(RealFingers, AnEarlierTapWaitingForConfirmationIsStillClicked)
{
    rig.at(100, Report::touches({{1000, 1000}}));
    rig.at(150, Report::none());
    rig.at(200, Report::touches({{1010, 1000}}));  // could be a double click
    rig.at(210, Report::touches({{1010, 1000}, {1110, 1000}}));
    rig.at(220, Report::none());
    rig.step(500);
    const auto clicks = rig.plugin.named("click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_DOUBLE_EQ(clicks[0].real("x"), 1000.0);
    EXPECT_TRUE(rig.plugin.named("doubleClick").empty());
}

// ---- taps in quick succession ----

TEST_F(RealFingers, AQuickSecondTapFarAwayClicksTheFirstAtOnceThenItself)
{
    rig.at(100, Report::touches({{1000, 1000}}));
    rig.at(150, Report::none());                   // A's click waits until 300
    rig.at(250, Report::touches({{1300, 1000}}));  // B, 300 units away, 100 ms later
    EXPECT_EQ(rig.plugin.named("click").size(), 1u) << "A is clicked as B lands";
    rig.at(290, Report::none());
    // B lifts at 290 and is confirmed 150 ms later, at 440. Stopping one millisecond earlier shows
    // that it is not clicked too soon.
    rig.stepTo(439);
    EXPECT_EQ(rig.plugin.named("click").size(), 1u);
    rig.stepTo(440);
    const auto clicks = rig.plugin.named("click");
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_DOUBLE_EQ(clicks[0].real("x"), 1000.0);
    EXPECT_DOUBLE_EQ(clicks[1].real("x"), 1300.0);
    EXPECT_TRUE(rig.plugin.named("doubleClick").empty());
    const auto methods = rig.plugin.inputMethods();
    const auto firstClick = std::find(methods.begin(), methods.end(), "click");
    ASSERT_NE(firstClick, methods.end());
    // The one move before the first click belongs to A's own landing. A second one would mean that
    // the pointer had already gone to B when A was clicked.
    EXPECT_EQ(std::count(methods.begin(), firstClick, "moveMouse"), 1) << "A is clicked before the pointer leaves";
}

// The second tap lands 40 units away and 100 ms after the first lift, so both taps merge into one
// double click and neither single click is sent.
TEST_F(RealFingers, ANearSecondTapStillMakesADoubleClick)
{
    rig.at(100, Report::touches({{1000, 1000}}));
    rig.at(150, Report::none());
    rig.at(250, Report::touches({{1040, 1000}}));
    rig.at(290, Report::none());
    rig.step(500);
    EXPECT_TRUE(rig.plugin.named("click").empty());
    EXPECT_EQ(rig.plugin.named("doubleClick").size(), 1u);
}

// ---- the monitor going away mid-touch ----

TEST_F(RealFingers, UnplugMidDragReleasesTheButtonAtTheLastPointAndTheNextTouchIsNew)
{
    rig.at(100, Report::touches({{1000, 1000}}));
    rig.at(110, Report::touches({{1020, 1000}}));
    rig.at(120, Report::touches({{1050, 1010}}));
    ASSERT_EQ(rig.plugin.named("mouseDown").size(), 1u);
    // The read failure has to release the button by itself, because no lift report will ever
    // arrive. The short step gives the controller time to notice it.
    rig.unplug();
    rig.step(5);
    ASSERT_FALSE(rig.controller->isConnected());
    const auto up = rig.plugin.named("mouseUp");
    ASSERT_EQ(up.size(), 1u);
    EXPECT_DOUBLE_EQ(up[0].real("x"), 1050.0);
    EXPECT_DOUBLE_EQ(up[0].real("y"), 1010.0);
    EXPECT_EQ(rig.controller->currentTouchPoints().size(), 0);

    rig.replug();
    // Gives the controller time to reconnect. Later reports are timed from the current clock
    // because fixed times like those above would already be in the past.
    rig.step(3000);
    ASSERT_TRUE(rig.controller->isConnected());
    // Remembers how many events came before the new touch, so they can be cut off below and the
    // fresh tap compared as an exact sequence.
    const size_t before = rig.plugin.inputMethods().size();
    rig.at(rig.clock.nowMs() + 10, Report::touches({{2000, 2000}}));
    rig.at(rig.clock.nowMs() + 50, Report::none());
    rig.step(200);
    auto methods = rig.plugin.inputMethods();
    methods.erase(methods.begin(), methods.begin() + long(before));
    EXPECT_EQ(methods, (std::vector<std::string>{"moveMouse", "click"})) << "a fresh tap, not the old drag";
    EXPECT_EQ(rig.plugin.named("mouseUp").size(), 1u);
}

// The two identical reports had already made the gesture a tap candidate. Losing the device must
// drop that candidate without a right click, and must also lift the restriction on a remaining
// finger, or the next single touch could not click.
TEST_F(RealFingers, ReadErrorMidGestureStartsTheMultiFingerStateAfresh)
{
    rig.at(100, Report::touches({{1000, 1000}, {1100, 1000}}));
    rig.at(110, Report::touches({{1000, 1000}, {1100, 1000}}));
    ASSERT_TRUE(rig.controller->isMultiTouchActive());
    rig.unplug();
    rig.step(5);
    EXPECT_FALSE(rig.controller->isMultiTouchActive());
    rig.replug();
    rig.step(3000);
    ASSERT_TRUE(rig.controller->isConnected());
    rig.at(rig.clock.nowMs() + 10, Report::touches({{500, 500}}));
    rig.at(rig.clock.nowMs() + 50, Report::none());
    rig.step(200);
    EXPECT_EQ(rig.plugin.named("click").size(), 1u) << "one finger is a tap again, not a leftover of two";
    EXPECT_TRUE(rig.plugin.named("rightClick").empty());
}

// Switching off ends the drag like an unplug does; settling is enough to see the release, without
// moving the clock on.
TEST_F(RealFingers, SwitchingAutoConnectOffMidDragReleasesTheButton)
{
    rig.at(100, Report::touches({{1000, 1000}}));
    rig.at(110, Report::touches({{1020, 1000}}));
    rig.controller->setAutoConnectEnabled(false);
    rig.settle();
    EXPECT_EQ(rig.plugin.named("mouseUp").size(), 1u);
}

// ---- a slow plugin ----

TEST_F(RealFingers, OneThreeFingerSwipeGivesOnePanWhileThePanIsAnswered800MsLater)
{
    rig.plugin.answerAfter("simulateThreeFingerPan", 800, rig.clock);
    rig.at(100, three(2000, 1000));
    rig.at(110, three(1940, 1000));  // the swipe
    for (int64_t t = 120; t < 1000; t += 10)
        rig.at(t, three(int(1940 - (t - 110)), 1000));
    rig.at(1000, Report::none());
    EXPECT_EQ(rig.plugin.named("simulateThreeFingerPan").size(), 1u);

    // Lifted at 1080, the tap is due at 1080 + 150 = 1230, so the slow pan must not have delayed
    // its confirmation.
    rig.at(1050, Report::touches({{500, 500}}));
    rig.at(1080, Report::none());
    rig.stepTo(1230);
    EXPECT_EQ(rig.plugin.named("click").size(), 1u) << "a tap right after the swipe clicks on time";
}

// With a prompt plugin every four-finger report pans; here a report is dropped while an earlier
// pan is unanswered. Of the twenty reports from 100 to 1050, two are sent and eighteen skipped, so
// no backlog keeps playing after the fingers have gone.
TEST_F(RealFingers, FourFingerPansNeverQueueBehindAPluginAnsweringAfter475Ms)
{
    rig.plugin.answerAfter("simulateFourFingerPan", 475, rig.clock);
    for (int i = 0; i < 20; ++i)
        rig.at(100 + i * 50, four(2000, 1000));  // one report every 50 ms: 1 s of four fingers
    rig.at(1100, Report::none());
    rig.step(1000);
    EXPECT_EQ(rig.plugin.maxOutstanding("simulateFourFingerPan"), 1);
    // Sent at 100 (answered at 575) and 600 (answered at 1075); the rest found one waiting.
    EXPECT_EQ(rig.plugin.named("simulateFourFingerPan").size(), 2u);
    EXPECT_TRUE(rig.printed(QStringLiteral("🎯 上一次平移尚未完成，跳过本次平移")));
}

TEST_F(RealFingers, EachReportIsComparedWithThePreviousOneWhileAScrollWaitsForItsAnswer)
{
    rig.plugin.hold("scrollWheel");
    rig.at(100, Report::touches({{1000, 1000}, {1100, 1000}}));
    rig.at(110, Report::touches({{1000, 960}, {1100, 960}}));  // 40 up: a scroll, unanswered
    rig.at(220, Report::touches({{1000, 950}, {1100, 950}}));  // 10 more: no scroll
    rig.at(330, Report::touches({{1000, 910}, {1100, 910}}));  // 40 more: a scroll
    const auto scrolls = rig.plugin.named("scrollWheel");
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_DOUBLE_EQ(scrolls[0].real("deltaY"), 200.0);
    EXPECT_DOUBLE_EQ(scrolls[1].real("deltaY"), 200.0);
    EXPECT_DOUBLE_EQ(scrolls[1].real("y"), 910.0);
    rig.plugin.releaseHeld("scrollWheel");
    rig.settle();
    EXPECT_EQ(rig.countPrinted(QStringLiteral("✨ 双指上滑: 移动 40.0px")), 2)
        << "each summary once its scroll answered";
}

// The first zoom is still waiting for its reply when the fingers lift and a new pair lands 1000
// units away. When the reply finally comes, the code resuming after it must not write old gesture
// state over the new start.
TEST_F(RealFingers, ALateZoomReplyAfterTheLiftLeavesTheNextGestureUntouched)
{
    rig.plugin.hold("simulateZoom");
    rig.at(100, Report::touches({{1000, 1000}, {1100, 1000}}));  // distance 100
    rig.at(110, Report::touches({{970, 1000}, {1130, 1000}}));   // +60: zoom, held
    rig.at(120, Report::none());
    EXPECT_FALSE(rig.controller->isTwoFingerZooming()) << "the lift resets at once";
    rig.at(200, Report::touches({{2000, 1000}, {2100, 1000}}));  // the next gesture starts here
    rig.plugin.releaseHeld("simulateZoom");                      // the old zoom answers now
    rig.settle();
    // Its snapshot must not have replaced the new start: a still finger pair
    // at (2050, 1002) is a tap candidate, 1000 units from the old centre a scroll.
    rig.at(210, Report::touches({{2000, 1002}, {2100, 1002}}));
    // Measured from the new start the fingers moved 2 units, which is below the 4 that cancel a
    // tap and far below the scroll threshold. The lift can therefore still give a right click.
    EXPECT_TRUE(rig.plugin.named("scrollWheel").empty());
    rig.at(220, Report::none());
    EXPECT_EQ(rig.plugin.named("rightClick").size(), 1u);
}

// The right click is sent on the lift but its reply is held. If the reset waited for that reply,
// the next finger would count as a leftover of the pair and could not click.
TEST_F(RealFingers, APendingRightClickReplyDoesNotHoldBackTheLiftReset)
{
    rig.plugin.hold("rightClick");
    rig.at(100, Report::touches({{1000, 1000}, {1100, 1000}}));
    rig.at(150, Report::touches({{1000, 1000}, {1100, 1000}}));
    rig.at(200, Report::none());
    // One held call proves that the request went out and is unanswered, which gives the flag check
    // that follows its meaning.
    ASSERT_EQ(rig.plugin.heldCount("rightClick"), 1u);
    EXPECT_FALSE(rig.controller->isMultiTouchActive());
    rig.at(300, Report::touches({{500, 500}}));
    rig.at(350, Report::none());
    rig.step(200);
    EXPECT_EQ(rig.plugin.named("click").size(), 1u) << "one finger after the lift is a tap";
    // Answers the held call so that the code waiting for it can finish while the rig still exists.
    rig.plugin.releaseHeld("rightClick");
    rig.settle();
}

}  // namespace
