// The displays of a Wayland session as the plugin reads and changes them,
// over a compositor that holds a layout (the real ones are exercised by the
// end-to-end suite): units and scales, turns, whole-layout changes that keep
// neighbours adjacent, read-back of what the compositor really did, and the
// change notifications.

#include "input_relay/platform/compositor/compositor_display_system.h"
#include "input_relay/platform/kwin/kscreen_doctor_config.h"
#include "tests/plugin_compositor/fake_compositor.h"

#include <gtest/gtest.h>

namespace tavrix::test {
namespace {

using namespace platform;
using namespace platform::compositor;

// A laptop panel at 1.5 and the touch monitor to its right, with many modes
// and fractional rates, as kscreen-doctor -j prints them (positions in
// logical units).
const char kTwoOutputs[] = R"({"outputs": [
  {"id": 1, "name": "eDP-1", "connected": true, "enabled": true, "priority": 1,
   "pos": {"x": 0, "y": 0}, "scale": 1.5, "rotation": 1, "currentModeId": "1",
   "preferredModes": ["1"],
   "modes": [{"id": "1", "name": "2880x1800@60", "refreshRate": 60.001, "size": {"width": 2880, "height": 1800}},
             {"id": "2", "name": "1920x1200@60", "refreshRate": 59.95, "size": {"width": 1920, "height": 1200}}]},
  {"id": 2, "name": "DP-2", "connected": true, "enabled": true, "priority": 2,
   "pos": {"x": 1920, "y": 0}, "scale": 1, "rotation": 1, "currentModeId": "11",
   "preferredModes": ["11"],
   "modes": [{"id": "11", "name": "1920x1080@60", "refreshRate": 60.0, "size": {"width": 1920, "height": 1080}},
             {"id": "12", "name": "1920x1080@59.94", "refreshRate": 59.94, "size": {"width": 1920, "height": 1080}},
             {"id": "13", "name": "1920x1080@50", "refreshRate": 50.0, "size": {"width": 1920, "height": 1080}},
             {"id": "14", "name": "1280x720@60", "refreshRate": 60.0, "size": {"width": 1280, "height": 720}},
             {"id": "15", "name": "1280x720@59.94", "refreshRate": 59.94, "size": {"width": 1280, "height": 720}}]},
  {"id": 3, "name": "HDMI-A-1", "connected": false, "enabled": false, "modes": []}
]})";

Layout layoutOf(const char* json)
{
    QString error;
    auto layout = kwin::parseKScreenJson(json, &error);
    if (!layout)
        ADD_FAILURE() << error.toStdString();
    return layout.value_or(Layout{});
}

const DisplayId kPanel = displayIdFor(QStringLiteral("eDP-1"));
const DisplayId kTouch = displayIdFor(QStringLiteral("DP-2"));

class CompositorDisplays : public ::testing::Test {
protected:
    CompositorDisplays() : displays(std::make_unique<FakeCompositor>(state)) { state.layout = layoutOf(kTwoOutputs); }

    std::optional<DisplayMode> modeOf(DisplayId id, double rate, int64_t width)
    {
        for (const auto& mode : displays.allModes(id).value_or(std::vector<DisplayMode>{}))
            if (mode.width == width && std::abs(mode.refreshRate - rate) < 0.005)
                return mode;
        return std::nullopt;
    }

    FakeCompositorState state;
    CompositorDisplaySystem displays;
};

TEST_F(CompositorDisplays, ReadsOutputsInLayoutUnitsWithTheirScale)
{
    EXPECT_EQ(displays.activeDisplays(32), (std::vector<DisplayId>{kPanel, kTouch}));  // the unplugged one is left out
    EXPECT_EQ(displays.mainDisplay(), kPanel);
    EXPECT_EQ(displays.bounds(kPanel), (DisplayBounds{0, 0, 1920, 1200}));  // 2880x1800 at 1.5
    EXPECT_EQ(displays.pixelsWide(kPanel), 2880);
    EXPECT_DOUBLE_EQ(displays.screen(kPanel)->backingScaleFactor, 1.5);
    EXPECT_EQ(displays.bounds(kTouch), (DisplayBounds{1920, 0, 1920, 1080}));
    EXPECT_EQ(displays.screen(kTouch)->name, QStringLiteral("DP-2"));
    ASSERT_TRUE(displays.allModes(kTouch));
    EXPECT_EQ(displays.allModes(kTouch)->size(), 5u);
    EXPECT_DOUBLE_EQ(displays.currentMode(kTouch)->refreshRate, 60.0);
    EXPECT_EQ(displays.bounds(12345), DisplayBounds{});  // unknown ids read as zero
}

TEST_F(CompositorDisplays, PhysicalLayoutsCountPixelsWhateverTheScale)
{
    state.layout.units = LayoutUnits::physical;
    EXPECT_EQ(displays.bounds(kPanel), (DisplayBounds{0, 0, 2880, 1800}));
    EXPECT_DOUBLE_EQ(displays.screen(kPanel)->backingScaleFactor, 1.0);
}

TEST_F(CompositorDisplays, TurnsAreDegreesClockwiseBothWays)
{
    // wl_output turns counter-clockwise: 1 is a quarter turn left.
    struct Case {
        int transform;
        double clockwise;
    };
    for (const Case c : {Case{0, 0}, Case{1, 270}, Case{2, 180}, Case{3, 90}, Case{5, 270}}) {
        state.layout.outputs[1].transform = c.transform;
        EXPECT_EQ(displays.rotation(kTouch), c.clockwise) << c.transform;
        const DisplayBounds turned = displays.bounds(kTouch);
        EXPECT_EQ(turned.width, c.transform & 1 ? 1080 : 1920) << c.transform;
    }
    EXPECT_EQ(transformFor(90, 0), 3);
    EXPECT_EQ(transformFor(270, 4), 5);  // a flip stays
    EXPECT_EQ(transformFor(45, 0), std::nullopt);
}

TEST_F(CompositorDisplays, OneQuestionReadsTheCompositorOnce)
{
    {
        const auto hold = displays.holdSnapshot();
        const auto active = displays.activeDisplays(32);
        ASSERT_TRUE(active);
        for (const DisplayId id : *active) {
            displays.bounds(id);
            displays.allModes(id);
            displays.screen(id);
        }
        displays.mainDisplay();
    }
    EXPECT_EQ(state.reads, 1);
    displays.mainDisplay();
    EXPECT_EQ(state.reads, 2);  // outside a hold every read is fresh
}

TEST_F(CompositorDisplays, ARateWrittenEitherWaySelectsThatMode)
{
    const auto mode = modeOf(kTouch, 59.94, 1920);
    ASSERT_TRUE(mode);
    ASSERT_EQ(displays.setMode(kTouch, *mode), DisplayError::NoError);
    ASSERT_EQ(state.applied.size(), 1u);
    EXPECT_EQ(state.applied[0].outputs[1].current()->id, QStringLiteral("12"));
    EXPECT_DOUBLE_EQ(displays.currentMode(kTouch)->refreshRate, 59.94);

    DisplayMode foreign = *mode;
    foreign.modeId = 42;  // not one of this display's modes
    EXPECT_EQ(displays.setMode(kTouch, foreign), DisplayError::IllegalArgument);
    EXPECT_EQ(state.applied.size(), 1u);
}

TEST_F(CompositorDisplays, ASmallerOrTurnedDisplayKeepsItsNeighboursAdjacent)
{
    // The panel shrinks: the touch monitor to its right moves with its edge.
    const auto smaller = modeOf(kPanel, 59.95, 1280);  // 1920x1200 pixels at 1.5
    ASSERT_TRUE(smaller);
    ASSERT_EQ(displays.setMode(kPanel, *smaller), DisplayError::NoError);
    EXPECT_EQ(displays.bounds(kTouch), (DisplayBounds{1280, 0, 1920, 1080}));

    // The panel turned upright: narrower again, and the neighbour follows.
    ASSERT_EQ(displays.setRotation(kPanel, 90), DisplayError::NoError);
    EXPECT_EQ(displays.bounds(kPanel), (DisplayBounds{0, 0, 800, 1280}));
    EXPECT_EQ(displays.bounds(kTouch).x, 800);
    EXPECT_EQ(state.applied.back().outputs[0].transform, 3);
}

TEST_F(CompositorDisplays, AnArrangementIsPlacedAsAWholeWithTheNewMainAtTheOrigin)
{
    // The touch monitor becomes main, listed second, with the panel to its right.
    auto configuration = displays.beginConfiguration();
    ASSERT_EQ(configuration.error, DisplayError::NoError);
    configuration.configuration->configureOrigin(kPanel, 1920, 0);
    configuration.configuration->configureOrigin(kTouch, 0, 0);
    ASSERT_EQ(configuration.configuration->complete(true), DisplayError::NoError);

    EXPECT_EQ(displays.mainDisplay(), kTouch);
    EXPECT_EQ(displays.bounds(kTouch), (DisplayBounds{0, 0, 1920, 1080}));
    EXPECT_EQ(displays.bounds(kPanel), (DisplayBounds{1920, 0, 1920, 1200}));
    const Layout& applied = state.applied.back();
    EXPECT_EQ(applied.outputs[1].position, QPoint(0, 0));  // compositors want the layout at (0, 0)
    EXPECT_TRUE(applied.outputs[1].primary);
    EXPECT_FALSE(applied.outputs[0].primary);

    // Left of the main display: everything shifts so nothing is negative.
    auto left = displays.beginConfiguration();
    left.configuration->configureOrigin(kPanel, -1920, 0);
    ASSERT_EQ(left.configuration->complete(true), DisplayError::NoError);
    EXPECT_EQ(state.applied.back().outputs[0].position, QPoint(0, 0));
    EXPECT_EQ(state.applied.back().outputs[1].position, QPoint(1920, 0));
    EXPECT_EQ(displays.bounds(kPanel), (DisplayBounds{-1920, 0, 1920, 1200}));
}

TEST_F(CompositorDisplays, WhatTheCompositorRefusesOrAltersIsNotReportedAsDone)
{
    struct Case {
        const char* name;
        QString refusal;
        std::function<void(Layout&)> alter;
        int expected;
    };
    const Case cases[] = {
        {"refused", QStringLiteral("Logical monitors not adjacent"), nullptr, DisplayError::Failure},
        {"turned back", {}, [](Layout& l) { l.outputs[1].transform = 0; }, DisplayError::CannotComplete},
        {"moved elsewhere",
         {},
         [](Layout& l) { l.outputs[1].position = QPoint(0, 1200); },
         DisplayError::CannotComplete},
        {"done", {}, nullptr, DisplayError::NoError},
    };
    for (const Case& c : cases) {
        state.layout = layoutOf(kTwoOutputs);
        state.refusal = c.refusal;
        state.alter = c.alter;
        EXPECT_EQ(displays.setRotation(kTouch, 90), c.expected) << c.name;
    }
    state.refusal.clear();
    state.alter = nullptr;
    EXPECT_EQ(displays.setRotation(kTouch, 45), DisplayError::IllegalArgument);
    EXPECT_EQ(displays.setRotation(777, 90), DisplayError::IllegalArgument);
}

TEST_F(CompositorDisplays, ChangesAreAnnouncedOnceWhoeverMadeThem)
{
    std::vector<std::pair<DisplayId, uint32_t>> heard;
    ReconfigurationToken token = 0;
    ASSERT_EQ(displays.registerReconfigurationCallback(
                  [&](DisplayId id, uint32_t flags) {
                      heard.push_back({id, flags});
                  },
                  &token),
              DisplayError::NoError);
    ASSERT_TRUE(state.changed);

    // Our own change, then the compositor's signal for it: one announcement.
    ASSERT_EQ(displays.setRotation(kTouch, 90), DisplayError::NoError);
    state.changed();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], std::make_pair(kTouch, DisplayChange::BeginConfiguration));
    EXPECT_EQ(heard[1].first, kTouch);
    EXPECT_TRUE(heard[1].second & DisplayChange::SetMode);

    // Someone else unplugs the touch monitor.
    heard.clear();
    state.layout.outputs.erase(state.layout.outputs.begin() + 1);
    state.changed();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[1].second & DisplayChange::Remove);

    displays.removeReconfigurationCallback(token);
    EXPECT_FALSE(state.changed);
}

TEST(KScreenDoctorJson, RefusesTextOfAnotherShape)
{
    const char* const bad[] = {
        "",
        "kscreen-doctor: could not connect",
        R"({"screen": {}})",
        R"({"outputs": [{"connected": true}]})",
        R"({"outputs": [{"name": "DP-1", "connected": true, "modes": [{"id": "1", "size": {"width": -5, "height": 3}}]}]})",
        // Numbers no output has, which the layout arithmetic must never see.
        R"({"outputs": [{"name": "DP-1", "connected": true, "modes": [{"id": "1", "size": {"width": 900000, "height": 3}}]}]})",
        R"({"outputs": [{"name": "DP-1", "connected": true, "pos": {"x": 5000000, "y": 0}, "modes": []}]})",
        R"({"outputs": [{"name": "DP-1", "connected": true, "scale": 0, "modes": []}]})",
    };
    for (const char* json : bad) {
        QString error;
        EXPECT_FALSE(kwin::parseKScreenJson(json, &error)) << json;
        EXPECT_FALSE(error.isEmpty()) << json;
    }
}

TEST(KScreenDoctorJson, AppliesEveryEnabledOutputInOneRun)
{
    Layout layout = layoutOf(kTwoOutputs);
    layout.outputs[1].transform = 3;
    layout.outputs[1].currentMode = 1;
    EXPECT_EQ(kwin::applyArguments(layout),
              (QStringList{"output.eDP-1.mode.1", "output.eDP-1.position.0,0", "output.eDP-1.rotation.none",
                           "output.eDP-1.scale.1.5", "output.eDP-1.primary", "output.DP-2.mode.12",
                           "output.DP-2.position.1920,0", "output.DP-2.rotation.right", "output.DP-2.scale.1"}));
}

}  // namespace
}  // namespace tavrix::test
