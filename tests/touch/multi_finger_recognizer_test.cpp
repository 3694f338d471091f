// The multi-finger recogniser alone: reports of contacts over virtual time in,
// the actions it decides out. Nothing waits and no plugin answers here.

#include "tests/touch/gesture_script.h"

#include <gtest/gtest.h>

using namespace tavrix;
using namespace tavrix::test;

namespace {

struct ScriptCase {
    const char* name;
    GestureScript script;
    std::vector<std::string> expected;  // "<time> <action>"
    int64_t rotation = 0;
};

void PrintTo(const ScriptCase& c, std::ostream* os)
{
    *os << c.name;
}

class Scripts : public testing::TestWithParam<ScriptCase> { };

TEST_P(Scripts, GiveTheirActions)
{
    const ScriptCase& c = GetParam();
    RecognizerRig rig(c.rotation);
    EXPECT_EQ(rig.play(c.script), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    TwoFingers, Scripts,
    testing::Values(
        ScriptCase{"ScrollUpFortyThenThrottledForAHundredMs",
                   {{100, two(1050, 1000)},
                    {110, two(1050, 960)},
                    {160, two(1050, 920)},  // 50 ms later: dropped
                    {210, two(1050, 880)},
                    {220, lift()}},
                   {"110 scroll up 0,200 at 1050,960", "210 scroll up 0,200 at 1050,880"}},
        ScriptCase{"ScrollInFourDirectionsOnlyAlongOneAxis",
                   {{100, two(1050, 1000)},
                    {110, two(1050, 1031)},  // down
                    {300, two(1081, 1031)},  // right
                    {500, two(1041, 1060)},  // left, 29 down
                    {700, two(1041, 1090)},  // exactly 30 down: nothing
                    {900, two(1072, 1121)},  // diagonal: nothing
                    {910, lift()}},
                   {"110 scroll down 0,-155 at 1050,1031", "300 scroll right 155,0 at 1081,1031",
                    "500 scroll left -200,0 at 1041,1060"}},
        ScriptCase{
            "SpreadingZoomsOnEveryReportAboveFiftyAndNeverScrolls",
            {{100, two(1050, 1000, 100)},
             {110, two(1050, 1000, 160)},
             {120, two(1050, 1000, 160)},
             {230, two(1050, 940, 160)},  // moved 60 up: still zooming, no scroll
             {240, lift()}},
            {"110 zoom in 0.120 at 1050,1000", "120 zoom in 0.120 at 1050,1000", "230 zoom in 0.120 at 1050,940"}},
        ScriptCase{"PinchingZoomsOut",
                   {{100, two(1050, 1000, 300)}, {110, two(1050, 1000, 180)}, {120, lift()}},
                   {"110 zoom out -0.240 at 1050,1000"}},
        ScriptCase{"OnceScrollingAPinchDoesNotZoom",
                   {{100, two(1050, 1000, 100)}, {110, two(1050, 960, 100)}, {300, two(1050, 960, 200)}, {310, lift()}},
                   {"110 scroll up 0,200 at 1050,960"}},
        ScriptCase{"RestingFingersRightClickOnLiftThenCoolDown",
                   {{100, two(1050, 1100)},
                    {200, two(1050, 1100)},
                    {300, two(1050, 1100)},
                    {310, lift()},
                    {400, two(2050, 1000)},
                    {500, two(2050, 1000)},
                    {610, lift()},  // 300 ms after the tap
                    {700, two(2050, 1000)},
                    {750, two(2050, 1000)},
                    {810, lift()}},  // 500 ms after it
                   {"310 rightClick at 1050,1100", "810 rightClick at 2050,1000"}},
        ScriptCase{"FourUnitsOfMovementCancelTheTap",
                   {{100, two(1050, 1000)}, {110, two(1054, 1000)}, {120, two(1054, 1000)}, {130, lift()}},
                   {}},
        ScriptCase{"RestingTooLongIsNoTap", {{100, two(1050, 1000)}, {400, two(1050, 1000)}, {410, lift()}}, {}},
        ScriptCase{"FingersLandingAndLiftingAReportApartStillTap",
                   {{100, one(1000, 1000)},
                    {110, two(1050, 1000)},
                    {120, two(1050, 1000)},
                    {130, one(1100, 1000)},
                    {140, lift()}},
                   {"140 rightClick at 1050,1000"}},
        ScriptCase{"TheTwoFingerGestureOutlivesAThreeFingerPhase",
                   // Two fingers, a third lands and lifts: the pair is compared
                   // with where it was before the third finger came.
                   {{100, two(1050, 1000)}, {110, three(1050, 1000)}, {120, two(1050, 960)}, {130, lift()}},
                   {"120 scroll up 0,200 at 1050,960"}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    ThreeToSixFingers, Scripts,
    testing::Values(
        ScriptCase{"SwipeLeftPansThreeHundredOncePerGestureAndSecond",
                   {{100, three(2000, 1000)},
                    {110, three(1940, 1000)},
                    {120, three(1800, 1000)},
                    {130, lift()},
                    {600, three(2000, 1000)},
                    {610, three(2200, 1000)},  // cooldown
                    {1200, lift()},
                    {1210, three(2000, 1000)},
                    {1220, three(2200, 1000)}},
                   {"110 pan left 1940,1000 -> 1640", "1220 pan right 2200,1000 -> 2600"}},
        ScriptCase{"ASlowSwipeDoesNotFirePerReport",
                   {{100, three(2000, 1000)},
                    {150, three(1960, 1000)},
                    {200, three(1920, 1000)},
                    {250, three(1880, 1000)},
                    {300, three(1840, 1000)},
                    {350, three(1800, 1000)},
                    {400, three(1760, 1000)},
                    {450, three(1720, 1000)},
                    {500, three(1680, 1000)},
                    {510, lift()}},
                   {}},
        ScriptCase{
            "TheGestureTimesOutAfterTwoSeconds",
            {{100, three(2000, 1000)}, {2101, three(1900, 1000)}, {2110, three(1800, 1000)}, {2120, three(1700, 1000)}},
            {"2120 pan left 1700,1000 -> 1400"}},
        ScriptCase{"ThereIsNoSwipeDown",
                   {{100, three(2000, 1000)}, {110, three(2000, 1100)}, {120, three(1900, 1100)}},
                   {"120 pan left 1900,1100 -> 1600"}},
        ScriptCase{"SwipeUpOpensMissionControlThenLocksThreeSeconds",
                   {{100, three(2000, 2000)},
                    {110, three(2000, 1940)},
                    {111, missionControlOpened()},  // the plugin answered
                    {120, lift()},
                    {1500, three(2000, 2000)},
                    {1510, three(2000, 1900)},  // locked
                    {1520, lift()},
                    {3110, three(2000, 2000)},
                    {3120, three(2000, 1900)}},
                   {"110 missionControl open", "3120 missionControl close"}},
        ScriptCase{"MissionControlOpenTooLongIsForgotten",
                   {{100, three(2000, 2000)},
                    {110, three(2000, 1940)},
                    {111, missionControlOpened()},
                    {120, lift()},
                    {15200, three(2000, 2000)},  // over 15 s after opening
                    {15210, three(2000, 1900)}},
                   {"110 missionControl open", "15210 missionControl open"}},
        ScriptCase{"FourFingersPanOnEveryReportFiveFingersPanDown",
                   {{100, four(2000, 1000)},
                    {105, four(2000, 1000)},
                    {110, four(2010, 1000)},
                    {120, Contacts{{1000, 1000}, {1100, 1000}, {1200, 1000}, {1300, 1000}, {1400, 1000}}},
                    {130, Contacts{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}}},
                   {"100 pan4 2000,1000 -> 2150,1000", "105 pan4 2000,1000 -> 2150,1000",
                    "110 pan4 2010,1000 -> 2160,1000", "120 pan5 1200,1000 -> 1200,1100"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Fingers moved up and left as the user sees them on a turned display:
// the same actions as on a display that is not turned.
INSTANTIATE_TEST_SUITE_P(Rotation, Scripts,
                         testing::Values(ScriptCase{"NinetyDegreesScrollUp",
                                                    {{100, two(2000, 2000)}, {110, two(1960, 2000)}},
                                                    {"110 scroll up 0,200 at 2096,1960"},
                                                    90},
                                         ScriptCase{"HalfTurnScrollLeft",
                                                    {{100, two(2000, 2000)}, {110, two(2040, 2000)}},
                                                    {"110 scroll left -200,0 at 2056,2096"},
                                                    180},
                                         ScriptCase{"TwoSeventyDegreesSwipeLeft",
                                                    {{100, three(2000, 2000)}, {110, three(2000, 1920)}},
                                                    {"110 pan left 1920,2096 -> 1620"},
                                                    270}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MultiFingerRecognizer, ReportsItsTwoFingerFlagsAndClearsThemOnLift)
{
    RecognizerRig rig;
    int changes = 0;
    rig.onStateChanged = [&] { ++changes; };
    rig.play({{100, two(1050, 1000, 100)}, {110, two(1050, 1000, 160)}});
    EXPECT_TRUE(rig.recognizer.isTwoFingerZooming());
    EXPECT_FALSE(rig.recognizer.isTwoFingerSwiping());
    const int beforeLift = changes;
    rig.play({{120, lift()}});
    EXPECT_FALSE(rig.recognizer.isTwoFingerZooming());
    EXPECT_GT(changes, beforeLift);
}

}  // namespace
