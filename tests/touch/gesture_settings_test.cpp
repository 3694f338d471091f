// What a person tunes about the gestures, applied by the recognisers: a table
// of settings and gesture scripts with the actions they give, the long press
// at the edges of its delay, and the same settings through the touch service.

#include "App/touch/gesture_observer.h"
#include "App/touch/touch_gesture_recognizer.h"
#include "tests/touch/gesture_script.h"
#include "tests/touch/touch_rig.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tavrix;
using namespace tavrix::test;

namespace {

// ---- scripts ----

const GestureScript kScrollUp = {{100, two(1050, 1000)}, {110, two(1050, 960)}, {120, lift()}};
const GestureScript kScrollRight = {{100, two(1050, 1000)}, {110, two(1081, 1000)}, {120, lift()}};
const GestureScript kSpread = {{100, two(1050, 1000, 100)}, {110, two(1050, 1000, 160)}, {120, lift()}};
const GestureScript kTap = {{100, two(1050, 1000)}, {200, two(1050, 1000)}, {210, lift()}};
const GestureScript kFlickLeft = {{100, three(2000, 1000)}, {110, three(1940, 1000)}, {120, lift()}};
// 40 units every 50 ms: never 50 between two reports, 320 in all after 400 ms.
const GestureScript kSlowSwipeLeft = {{100, three(2000, 1000)}, {150, three(1960, 1000)},
                                      {200, three(1920, 1000)}, {250, three(1880, 1000)},
                                      {300, three(1840, 1000)}, {350, three(1800, 1000)},
                                      {400, three(1760, 1000)}, {450, three(1720, 1000)},
                                      {500, three(1680, 1000)}, {510, lift()}};
const GestureScript kSlowSwipeUp = {{100, three(2000, 2000)}, {200, three(2000, 1960)}, {300, three(2000, 1920)},
                                    {400, three(2000, 1880)}, {500, three(2000, 1840)}, {600, three(2000, 1800)},
                                    {700, three(2000, 1760)}, {800, three(2000, 1720)}, {900, three(2000, 1680)}};
// The same travel, but spread over more than the gesture's two seconds.
const GestureScript kTooSlowSwipe = {{100, three(2000, 1000)},  {400, three(1960, 1000)},  {700, three(1920, 1000)},
                                     {1000, three(1880, 1000)}, {1300, three(1840, 1000)}, {1600, three(1800, 1000)},
                                     {1900, three(1760, 1000)}, {2200, three(1720, 1000)}, {2500, three(1680, 1000)}};
const GestureScript kFourFingers = {{100, four(2000, 1000)}, {110, four(2000, 1000)}, {120, lift()}};

GestureSettings with(const std::function<void(GestureSettings&)>& change)
{
    GestureSettings s;
    change(s);
    return s;
}

struct SettingsCase {
    const char* name;
    GestureSettings settings;
    const GestureScript* script;
    std::vector<std::string> expected;
};

void PrintTo(const SettingsCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsTable : public testing::TestWithParam<SettingsCase> { };

TEST_P(SettingsTable, GiveTheirActions)
{
    const SettingsCase& c = GetParam();
    RecognizerRig rig;
    rig.recognizer.setSettings(c.settings);
    EXPECT_EQ(rig.play(*c.script), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsTable,
    testing::Values(
        // The defaults are the behaviour TAVRIX always had.
        SettingsCase{"DefaultScroll", {}, &kScrollUp, {"110 scroll up 0,200 at 1050,960"}},
        SettingsCase{"DefaultZoom", {}, &kSpread, {"110 zoom in 0.120 at 1050,1000"}},
        SettingsCase{"DefaultTap", {}, &kTap, {"210 rightClick at 1050,1000"}},
        SettingsCase{"DefaultFlick", {}, &kFlickLeft, {"110 pan left 1940,1000 -> 1640"}},
        SettingsCase{"DefaultSlowSwipeNeverFires", {}, &kSlowSwipeLeft, {}},
        SettingsCase{"DefaultFourFingers",
                     {},
                     &kFourFingers,
                     {"100 pan4 2000,1000 -> 2150,1000", "110 pan4 2000,1000 -> 2150,1000"}},
        // Natural scrolling turns the wheel the other way on both axes.
        SettingsCase{"NaturalScrollUp",
                     with([](auto& s) { s.naturalScroll = true; }),
                     &kScrollUp,
                     {"110 scroll up 0,-200 at 1050,960"}},
        SettingsCase{"NaturalScrollRight",
                     with([](auto& s) { s.naturalScroll = true; }),
                     &kScrollRight,
                     {"110 scroll right -155,0 at 1081,1000"}},
        SettingsCase{"ScrollSpeedDoubles",
                     with([](auto& s) { s.scrollSpeed = 2.0; }),
                     &kScrollUp,
                     {"110 scroll up 0,400 at 1050,960"}},
        SettingsCase{"ScrollSpeedKeptWithinItsLimits",
                     with([](auto& s) { s.scrollSpeed = 100.0; }),
                     &kScrollUp,
                     {"110 scroll up 0,800 at 1050,960"}},
        SettingsCase{"PinchSensitivityHalves",
                     with([](auto& s) { s.pinchSensitivity = 0.5; }),
                     &kSpread,
                     {"110 zoom in 0.060 at 1050,1000"}},
        // The distance mode fires a slow swipe once it travelled 300 units.
        SettingsCase{"DistanceModeFiresASlowSwipe",
                     with([](auto& s) { s.swipeMode = SwipeMode::distance; }),
                     &kSlowSwipeLeft,
                     {"500 pan left 1680,1000 -> 1040"}},
        SettingsCase{"DistanceModeOpensMissionControlSlowly",
                     with([](auto& s) { s.swipeMode = SwipeMode::distance; }),
                     &kSlowSwipeUp,
                     {"900 missionControl open"}},
        SettingsCase{"DistanceModeStillWithinTheTimeLimit",
                     with([](auto& s) { s.swipeMode = SwipeMode::distance; }),
                     &kTooSlowSwipe,
                     {}},
        SettingsCase{"DistanceModeIgnoresAShortFlick",
                     with([](auto& s) { s.swipeMode = SwipeMode::distance; }),
                     &kFlickLeft,
                     {}},
        // A family switched off does nothing.
        SettingsCase{"ScrollOff", with([](auto& s) { s.twoFingerScroll = false; }), &kScrollUp, {}},
        SettingsCase{"PinchOff", with([](auto& s) { s.pinchZoom = false; }), &kSpread, {}},
        SettingsCase{"TapOff", with([](auto& s) { s.twoFingerTap = false; }), &kTap, {}},
        SettingsCase{"SwipesOff", with([](auto& s) { s.threeFingerSwipes = false; }), &kFlickLeft, {}},
        SettingsCase{"PansOff", with([](auto& s) { s.fourFiveFingerPans = false; }), &kFourFingers, {}},
        // Another family switched off leaves this one as it was.
        SettingsCase{"PinchOffStillScrolls",
                     with([](auto& s) { s.pinchZoom = false; }),
                     &kScrollUp,
                     {"110 scroll up 0,200 at 1050,960"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GestureSettingsMidGesture, PinchOffLetsTheSpreadingPairScrollInstead)
{
    // With the pinch off, a spread never marks the gesture as zooming, so the
    // pair can still scroll when its centre moves.
    RecognizerRig rig;
    rig.recognizer.setSettings(with([](auto& s) { s.pinchZoom = false; }));
    EXPECT_EQ(rig.play({{100, two(1050, 1000, 100)}, {110, two(1050, 1000, 200)}, {120, two(1050, 960, 200)}}),
              std::vector<std::string>{"120 scroll up 0,200 at 1050,960"});
    EXPECT_FALSE(rig.recognizer.isTwoFingerZooming());
}

TEST(GestureSettingsMidGesture, ATapSwitchedOffWhilePendingIsDroppedAndComesBackForTheNextGesture)
{
    RecognizerRig rig;
    rig.play({{100, two(1050, 1000)}, {200, two(1050, 1000)}});
    ASSERT_TRUE(rig.recognizer.isTwoFingerTapPending());
    rig.recognizer.setSettings(with([](auto& s) { s.twoFingerTap = false; }));
    EXPECT_FALSE(rig.recognizer.isTwoFingerTapPending());
    EXPECT_EQ(rig.play({{210, lift()}}), std::vector<std::string>{});

    rig.recognizer.setSettings({});
    EXPECT_EQ(rig.play({{900, two(1050, 1000)}, {1000, two(1050, 1000)}, {1010, lift()}}),
              std::vector<std::string>{"1010 rightClick at 1050,1000"});
}

TEST(GestureSettingsMidGesture, SwipesSwitchedBackOnStartAFreshGesture)
{
    RecognizerRig rig;
    rig.play({{100, three(2000, 1000)}});
    rig.recognizer.setSettings(with([](auto& s) { s.threeFingerSwipes = false; }));
    EXPECT_EQ(rig.play({{110, three(1900, 1000)}}), std::vector<std::string>{});
    rig.recognizer.setSettings({});
    // Compared with the old start this would be a swipe; it is a new start.
    EXPECT_EQ(rig.play({{120, three(1880, 1000)}}), std::vector<std::string>{});
    EXPECT_EQ(rig.play({{130, three(1800, 1000)}}), std::vector<std::string>{"130 pan left 1800,1000 -> 1500"});
}

TEST(GestureSettingsMidGesture, NaturalScrollingAppliesFromTheNextReport)
{
    RecognizerRig rig;
    EXPECT_EQ(rig.play({{100, two(1050, 1000)}, {110, two(1050, 960)}}),
              std::vector<std::string>{"110 scroll up 0,200 at 1050,960"});
    rig.recognizer.setSettings(with([](auto& s) { s.naturalScroll = true; }));
    EXPECT_EQ(rig.play({{210, two(1050, 920)}}), std::vector<std::string>{"210 scroll up 0,-200 at 1050,920"});
}

// ---- the long press, on the single-finger recogniser ----

class LongPress : public testing::Test {
protected:
    VirtualScheduler clock;
    std::vector<std::string> events;
    std::unique_ptr<TouchGestureRecognizer> recognizer;

    void SetUp() override
    {
        Console::setSink({});
        auto record = [this](const char* kind) {
            return [this, kind](double x, double y) {
                events.push_back(std::string(kind) + ' ' + std::to_string(int(x)) + ',' + std::to_string(int(y)) + '@'
                                 + std::to_string(clock.nowMs()));
            };
        };
        TouchGestureRecognizer::Callbacks callbacks{record("tap"),        record("doubleTap"), record("dragStart"),
                                                    record("dragUpdate"), record("dragEnd"),   {}};
        callbacks.onLongPress = record("longPress");
        recognizer = std::make_unique<TouchGestureRecognizer>(clock, std::move(callbacks));
    }

    void switchOn(int64_t delayMs = 800)
    {
        recognizer->setSettings(with([delayMs](auto& s) {
            s.longPressRightClick = true;
            s.longPressDelayMs = delayMs;
        }));
    }
    void pointAt(int64_t t, int x, int y)
    {
        clock.advance(t - clock.nowMs());
        recognizer->processTouchPoint(TouchPoint{1, x, y});
    }
    void liftAt(int64_t t)
    {
        clock.advance(t - clock.nowMs());
        recognizer->handleTouchEnd();
        clock.advance(1000);  // past any click confirmation
    }
};

struct HoldCase {
    const char* name;
    bool on;
    int64_t heldMs;  // from the press at 100 to the lift
    std::vector<std::string> expected;
};

void PrintTo(const HoldCase& c, std::ostream* os)
{
    *os << c.name;
}

class LongPressHold : public LongPress, public testing::WithParamInterface<HoldCase> { };

TEST_P(LongPressHold, RightClicksOnceHeldForTheDelayAndOnlyWhenOn)
{
    const HoldCase& c = GetParam();
    if (c.on)
        switchOn(800);
    pointAt(100, 500, 500);
    pointAt(150, 501, 500);  // a still finger trembles a little
    liftAt(100 + c.heldMs);
    EXPECT_EQ(events, c.expected);
}

INSTANTIATE_TEST_SUITE_P(DelayEdges, LongPressHold,
                         testing::Values(HoldCase{"OnLiftedOneMsEarly", true, 799, {}},
                                         HoldCase{"OnHeldForTheDelay", true, 800, {"longPress 501,500@900"}},
                                         HoldCase{"OnHeldOneMsLonger", true, 801, {"longPress 501,500@900"}},
                                         HoldCase{"OnHeldLongAfter", true, 3000, {"longPress 501,500@900"}},
                                         HoldCase{"OffHeldLong", false, 3000, {}},
                                         HoldCase{"OnAShortTapStillClicks", true, 150, {"tap 501,500@400"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LongPress, AFingerThatStartsADragIsNoLongPress)
{
    switchOn();
    pointAt(100, 500, 500);
    pointAt(200, 509, 500);  // 9 units: a drag
    liftAt(1500);
    EXPECT_EQ(events,
              (std::vector<std::string>{"dragStart 500,500@200", "dragUpdate 509,500@200", "dragEnd 509,500@1500"}));
}

TEST_F(LongPress, AfterTheLongPressMovingNeitherDragsNorClicksOnLift)
{
    switchOn(500);
    pointAt(100, 500, 500);
    clock.advance(500);
    pointAt(700, 700, 500);
    liftAt(800);
    EXPECT_EQ(events, std::vector<std::string>{"longPress 500,500@600"});
}

TEST_F(LongPress, SwitchedOffWhileHeldNothingFires)
{
    switchOn();
    pointAt(100, 500, 500);
    recognizer->setSettings({});
    EXPECT_FALSE(recognizer->isLongPressPending());
    liftAt(2000);
    EXPECT_EQ(events, std::vector<std::string>{});
}

TEST_F(LongPress, ASecondFingerLandingCancelsIt)
{
    switchOn();
    pointAt(100, 500, 500);
    recognizer->cancelTouch();  // what the service does when a second finger lands
    clock.advance(2000);
    EXPECT_EQ(events, std::vector<std::string>{});
}

TEST_F(LongPress, TheDelayIsKeptWithinItsLimits)
{
    switchOn(10);  // below the shortest delay
    pointAt(100, 500, 500);
    clock.advance(GestureSettings::kMinLongPressMs - 1);
    EXPECT_TRUE(events.empty());
    clock.advance(1);
    EXPECT_EQ(events,
              std::vector<std::string>{"longPress 500,500@" + std::to_string(100 + GestureSettings::kMinLongPressMs)});
}

// ---- through the touch service ----

class ServiceSettings : public testing::Test {
protected:
    TouchRig rig;

    void SetUp() override { ASSERT_TRUE(rig.startConnected()); }
};

TEST_F(ServiceSettings, NaturalScrollingSetOnTheServiceTurnsTheWheelAtOnce)
{
    rig.at(100, Report::touches({{1000, 1000}, {1100, 1000}}));
    rig.controller->setGestureSettings(with([](auto& s) { s.naturalScroll = true; }));
    rig.at(110, Report::touches({{1000, 960}, {1100, 960}}));
    const auto scrolls = rig.plugin.named("scrollWheel");
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_DOUBLE_EQ(scrolls[0].real("deltaY"), -200.0);
    EXPECT_TRUE(rig.controller->gestureSettings().naturalScroll);
}

TEST_F(ServiceSettings, ALongPressRightClicksWhereTheFingerIsAndTheLiftDoesNothingMore)
{
    rig.controller->setGestureSettings(with([](auto& s) { s.longPressRightClick = true; }));
    rig.at(100, Report::touches({{1000, 1000}}));
    rig.at(500, Report::touches({{1002, 1000}}));
    rig.stepTo(1000);
    rig.at(1200, Report::none());
    rig.step(500);
    const auto right = rig.plugin.named("rightClick");
    ASSERT_EQ(right.size(), 1u);
    EXPECT_DOUBLE_EQ(right[0].real("x"), 1002.0);
    EXPECT_DOUBLE_EQ(right[0].real("y"), 1000.0);
    EXPECT_TRUE(rig.plugin.named("click").empty());
    EXPECT_TRUE(rig.plugin.named("mouseDown").empty());
    EXPECT_TRUE(rig.printed(QStringLiteral("长按右键执行完成")));
}

TEST_F(ServiceSettings, TheLongPressIsOffByDefault)
{
    rig.at(100, Report::touches({{1000, 1000}}));
    rig.stepTo(3000);
    rig.at(3010, Report::none());
    rig.step(500);
    EXPECT_TRUE(rig.plugin.named("rightClick").empty());
    EXPECT_TRUE(rig.plugin.named("click").empty());
}

// ---- the hook for the live touch view ----

TEST(GestureObserverHook, BuildsNoTextWhileNobodyWatches)
{
    GestureObserver observer;
    int built = 0;
    auto text = [&] {
        ++built;
        return QStringLiteral("x");
    };
    observer.report("tap", text);  // no sink at all
    bool watching = false;
    std::vector<QString> seen;
    observer.connect([&] { return watching; }, [&](const QString& g, const QString& a) { seen.push_back(g + a); });
    observer.report("tap", text);
    EXPECT_EQ(built, 0);
    watching = true;
    observer.report("tap", text);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("tapx")});
}

TEST_F(ServiceSettings, EachGestureIsToldWithItsActionWhileSomebodyListens)
{
    std::vector<std::pair<QString, QString>> told;
    const auto connection = QObject::connect(rig.controller.get(), &HidTouchController::gestureRecognized,
                                             [&](const QString& g, const QString& a) { told.emplace_back(g, a); });
    rig.at(100, Report::touches({{1000, 1000}, {1100, 1000}}));
    rig.at(110, Report::touches({{1000, 960}, {1100, 960}}));
    rig.at(120, Report::none());
    rig.at(200, Report::touches({{500, 500}}));
    rig.at(250, Report::none());
    rig.step(200);
    using Told = std::vector<std::pair<QString, QString>>;
    EXPECT_EQ(told,
              (Told{{QStringLiteral("two-finger scroll up"),
                     QStringLiteral("scrollWheel deltaX=0.0 deltaY=200.0 at (1050.0, 960.0)")},
                    {QStringLiteral("tap"), QStringLiteral("click at (500.0, 500.0)")}}));

    QObject::disconnect(connection);
    rig.at(1000, Report::touches({{1000, 1000}, {1100, 1000}, {1200, 1000}, {1300, 1000}}));
    EXPECT_EQ(told.size(), 2u) << "nothing is told once nobody listens";
    EXPECT_EQ(rig.plugin.named("simulateFourFingerPan").size(), 1u);
}

}  // namespace
