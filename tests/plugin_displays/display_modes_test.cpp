// Reading modes, the four ways of setting a resolution, and the main display.

#include "sim_displays.h"

#include "input_relay/display/display_modes.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace tavrix;
using namespace tavrix::test;
using engine::EncodableList;
using engine::EncodableMap;
using input_relay::DisplayModes;

namespace {

class DisplayModesTest : public ::testing::Test {
protected:
    SimDisplays sim{twoDisplayFixture()};

    platform::DisplayMode current(platform::DisplayId id) { return *sim.displays().currentMode(id); }
    static QString toolPath() { return DisplayModes::displayToolPath(QCoreApplication::applicationFilePath()); }
};

TEST_F(DisplayModesTest, CurrentModeListNativeSizeAndMainId)
{
    const EncodableMap mode = sim.ops().getDisplayResolution(2);
    EXPECT_EQ(asDouble(at(mode, "width")), 1920.0);
    EXPECT_EQ(asDouble(at(mode, "height")), 1200.0);
    EXPECT_EQ(asDouble(at(mode, "refreshRate")), 60.0);

    const EncodableList modes = sim.ops().getAvailableResolutions(2);
    ASSERT_EQ(modes.size(), 6u);  // same sizes at other rates are all listed
    EXPECT_EQ(asDouble(at(asMap(modes[1]), "refreshRate")), 59.94);
    EXPECT_EQ(asDouble(at(asMap(modes[5]), "width")), 960.0);

    const EncodableMap native = sim.ops().getDisplayNativeResolution(1);
    EXPECT_EQ(asInt(at(native, "width")), 2880);  // pixels of the current HiDPI mode
    EXPECT_EQ(asInt(at(native, "height")), 1800);
    EXPECT_EQ(sim.ops().getMainDisplayId(), 1);
}

TEST_F(DisplayModesTest, UnknownDisplayGivesZerosAndEmptyLists)
{
    const EncodableMap mode = sim.ops().getDisplayResolution(77);
    EXPECT_EQ(mode, (EncodableMap{{"width", 0.0}, {"height", 0.0}, {"refreshRate", 0.0}}));
    EXPECT_TRUE(sim.ops().getAvailableResolutions(77).empty());
    EXPECT_FALSE(sim.ops().setDisplayResolution(77, 1920, 1200, std::nullopt));
    EXPECT_FALSE(sim.ops().setDisplayResolutionOptimized(77, 1920, 1200, std::nullopt, true));
    EXPECT_FALSE(sim.ops().setDisplayResolutionSystemLevel(77, 1920, 1200, std::nullopt));
}

TEST_F(DisplayModesTest, RetinaFromTheScreenScaleElseFromPixelsPerPoint)
{
    EXPECT_TRUE(sim.ops().isRetinaDisplay(1));   // screen scale 2
    EXPECT_FALSE(sim.ops().isRetinaDisplay(2));  // no screen, one pixel per point
    ASSERT_TRUE(sim.ops().setDisplayResolution(2, 960, 600, std::nullopt));
    EXPECT_TRUE(sim.ops().isRetinaDisplay(2));  // 1920 pixels over 960 points
    EXPECT_FALSE(sim.ops().isRetinaDisplay(77));
}

TEST_F(DisplayModesTest, PlainVariantTakesTheFirstModeWithinOneHertz)
{
    const struct {
        std::optional<double> hz;
        bool ok;
        double resultingRate;
    } cases[] = {
        {59.94, true, 60.0},         // first in the list within 1 Hz is the 60 Hz mode
        {std::nullopt, true, 60.0},  // any rate: the first of the size
        {50.4, true, 50.0},
        {61.0, false, 0},  // exactly 1 Hz away is not a match
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(sim.ops().setDisplayResolution(2, 1280, 800, 30.0));  // start elsewhere
        EXPECT_EQ(sim.ops().setDisplayResolution(2, 1920, 1200, c.hz), c.ok) << (c.hz ? *c.hz : -1);
        if (c.ok)
            EXPECT_EQ(current(2).refreshRate, c.resultingRate);
        else
            EXPECT_EQ(current(2).height, 800);
    }
}

TEST_F(DisplayModesTest, PlainVariantReportsTheSystemError)
{
    sim.displays().faults().setModeError = platform::DisplayError::CannotComplete;
    EXPECT_FALSE(sim.ops().setDisplayResolution(2, 1280, 800, std::nullopt));
    EXPECT_EQ(current(2).width, 1920);
}

TEST_F(DisplayModesTest, OptimizedVariantPicksTheBestScoredModeAndHonoursTheRate)
{
    // Display 1 is Retina; at 1440x900 the HiDPI mode outranks the plain one.
    ASSERT_EQ(sim.displays().setMode(1, sim.displays().allModes(1)->at(2)), platform::DisplayError::NoError);
    ASSERT_TRUE(sim.ops().setDisplayResolutionOptimized(1, 1440, 900, std::nullopt, true));
    EXPECT_EQ(current(1).modeId, 1u);

    ASSERT_TRUE(sim.ops().setDisplayResolutionOptimized(2, 1280, 800, std::nullopt, true));
    EXPECT_EQ(current(2).refreshRate, 60.0);  // the high-rate bonus
    ASSERT_TRUE(sim.ops().setDisplayResolutionOptimized(2, 1280, 800, 30.0, true));
    EXPECT_EQ(current(2).refreshRate, 30.0);

    EXPECT_FALSE(sim.ops().setDisplayResolutionOptimized(2, 1024, 768, std::nullopt, true));
    sim.displays().faults().setModeError = platform::DisplayError::Failure;
    EXPECT_FALSE(sim.ops().setDisplayResolutionOptimized(2, 1920, 1200, 60.0, false));
}

TEST_F(DisplayModesTest, SystemLevelVariantPausesToVerifyAndTrustsTheSystemCall)
{
    ASSERT_TRUE(sim.ops().setDisplayResolutionSystemLevel(2, 1280, 800, 30.0));
    EXPECT_EQ(sim.sleeper().pauses(), std::vector<double>{500.0});
    // The refresh rate takes no part: equal scores keep the first of the size.
    EXPECT_EQ(current(2).refreshRate, 30.0);

    // Success of the mode call is success, even when the size did not change.
    sim.displays().faults().setModeIgnored = true;
    EXPECT_TRUE(sim.ops().setDisplayResolutionSystemLevel(2, 1920, 1200, std::nullopt));
    EXPECT_EQ(current(2).height, 800);

    sim.displays().faults().setModeIgnored = false;
    sim.displays().faults().setModeError = platform::DisplayError::Failure;
    sim.sleeper().clearPauses();
    EXPECT_FALSE(sim.ops().setDisplayResolutionSystemLevel(2, 1920, 1200, std::nullopt));
    EXPECT_TRUE(sim.sleeper().pauses().empty());
    EXPECT_FALSE(sim.ops().setDisplayResolutionSystemLevel(2, 1024, 768, std::nullopt));
}

TEST_F(DisplayModesTest, SystemLevelPrefersNativeHiDPIOverNativePlain)
{
    SimDisplays other(R"({"displays": [{"id": 4, "currentMode": 2, "modes": [
        {"width": 1280, "height": 800, "pixelWidth": 1280, "pixelHeight": 800, "refresh": 60},
        {"width": 1280, "height": 800, "pixelWidth": 2560, "pixelHeight": 1600, "refresh": 60},
        {"width": 1280, "height": 800, "refresh": 30}]}]})");
    ASSERT_TRUE(other.ops().setDisplayResolutionSystemLevel(4, 1280, 800, std::nullopt));
    EXPECT_EQ(other.displays().currentMode(4)->modeId, 2u);
}

TEST_F(DisplayModesTest, DisplayToolArgumentAndPath)
{
    // Rates are rounded half away from zero, as the tool rounds its modes'.
    const std::pair<double, const char*> rates[] = {{60.0, "hz:60"}, {59.94, "hz:60"}, {59.88, "hz:60"},
                                                    {59.5, "hz:60"}, {59.49, "hz:59"}, {29.97, "hz:30"}};
    for (const auto& [rate, hz] : rates)
        EXPECT_EQ(DisplayModes::displayToolArgument(3, 1920, 1080, rate),
                  QString("id:3 res:1920x1080 %1 scaling:on").arg(hz))
            << rate;
    EXPECT_EQ(DisplayModes::displayToolArgument(4294967295u, 800, 600, std::nullopt),
              "id:4294967295 res:800x600 scaling:on");
    EXPECT_FALSE(DisplayModes::displayToolArgument(3, 800, 600, std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(DisplayModes::displayToolArgument(3, 800, 600, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(DisplayModes::displayToolArgument(3, 800, 600, 1e300));

    EXPECT_EQ(DisplayModes::displayToolPath("/Applications/TAVRIX.app/Contents/MacOS/TAVRIX"),
              "/Applications/TAVRIX.app/Contents/MacOS/displayplacer");
    EXPECT_EQ(DisplayModes::displayToolPath("/opt/bin/tavrix"), "/opt/bin/tavrix/Contents/MacOS/displayplacer");
}

TEST_F(DisplayModesTest, AppleScriptVariantUsesTheToolFirst)
{
    sim.workspace().addExistingPath(toolPath());
    sim.processes().setResult(toolPath(), {true, 0, {}, {}});
    EXPECT_TRUE(sim.ops().setDisplayResolutionAppleScript(2, 1280, 800, 59.94));
    ASSERT_EQ(sim.processes().invocations().size(), 1u);
    EXPECT_EQ(sim.processes().invocations()[0].arguments, QStringList{"id:2 res:1280x800 hz:60 scaling:on"});
    EXPECT_EQ(current(2).height, 1200) << "the tool changed the mode, not the plugin";
}

TEST_F(DisplayModesTest, AppleScriptVariantFallsBackToTheSystemLevelCall)
{
    const struct {
        const char* label;
        bool toolExists;
        platform::ProcessResult tool;
        platform::ProcessResult osascript;
    } cases[] = {
        {"tool missing, osascript absent", false, {}, {}},
        {"tool fails", true, {true, 1, {}, {}}, {}},
        {"tool cannot start", true, {false, -1, {}, {}}, {}},
        // The script issues no command; its clean exit is no resolution change.
        {"osascript exits 0", false, {}, {true, 0, {}, {}}},
    };
    for (const auto& c : cases) {
        SimDisplays fresh(twoDisplayFixture());
        if (c.toolExists)
            fresh.workspace().addExistingPath(toolPath());
        fresh.processes().setResult(toolPath(), c.tool);
        fresh.processes().setResult("/usr/bin/osascript", c.osascript);
        EXPECT_TRUE(fresh.ops().setDisplayResolutionAppleScript(2, 1280, 800, std::nullopt)) << c.label;
        EXPECT_EQ(fresh.displays().currentMode(2)->height, 800) << c.label;
        EXPECT_EQ(fresh.sleeper().pauses(), std::vector<double>{500.0}) << c.label;
        const auto& runs = fresh.processes().invocations();
        ASSERT_FALSE(runs.empty()) << c.label;
        EXPECT_EQ(runs.back().program, "/usr/bin/osascript") << c.label;
        EXPECT_EQ(runs.back().arguments.value(0), "-e") << c.label;
    }
    // Every stage failing ends in false.
    SimDisplays none(twoDisplayFixture());
    EXPECT_FALSE(none.ops().setDisplayResolutionAppleScript(2, 1024, 768, std::nullopt));
}

TEST_F(DisplayModesTest, SetMainDisplayMovesTheOriginToIt)
{
    EXPECT_TRUE(sim.ops().setMainDisplay(1));
    EXPECT_EQ(sim.displays().beginConfigurationCount(), 0) << "already main: no configuration";

    ASSERT_TRUE(sim.ops().setMainDisplay(2));
    EXPECT_EQ(sim.ops().getMainDisplayId(), 2);
    EXPECT_EQ(sim.displays().bounds(2), (platform::DisplayBounds{0, 0, 1920, 1200}));
    // The old main display keeps its place relative to the new one.
    EXPECT_EQ(sim.displays().bounds(1), (platform::DisplayBounds{-1440, 100, 1440, 900}));
    const EncodableList list = sim.ops().getDisplayInfo();
    EXPECT_TRUE(asBool(at(asMap(list[1]), "isMain")));
    EXPECT_FALSE(asBool(at(asMap(list[0]), "isMain")));
}

TEST_F(DisplayModesTest, SetMainDisplayFailuresLeaveTheArrangement)
{
    using Fault = int platform::sim::SimDisplayFaults::*;
    const Fault faults[] = {&platform::sim::SimDisplayFaults::beginConfigurationError,
                            &platform::sim::SimDisplayFaults::configureOriginError,
                            &platform::sim::SimDisplayFaults::completeError};
    for (Fault fault : faults) {
        SimDisplays fresh(twoDisplayFixture());
        fresh.displays().faults().*fault = platform::DisplayError::Failure;
        EXPECT_FALSE(fresh.ops().setMainDisplay(2));
        EXPECT_EQ(fresh.ops().getMainDisplayId(), 1);
        EXPECT_EQ(fresh.displays().bounds(2).x, 1440);
    }
    EXPECT_FALSE(sim.ops().setMainDisplay(99));
    EXPECT_EQ(sim.ops().getMainDisplayId(), 1);
}

}  // namespace
