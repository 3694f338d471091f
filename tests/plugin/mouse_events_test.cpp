// Mouse event sequences on the recorder: types, locations, fields, flags and
// the virtual time at which each event was posted.

#include "tests/plugin/sim_plugin.h"
#include "input_relay/events/mouse_operations.h"
#include "input_relay/plugin_log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tavrix;
using namespace tavrix::test;
using engine::EncodableMap;
using engine::EncodableValue;
using platform::EventField;
using platform::EventSource;
using platform::EventType;
using platform::MouseButton;

namespace {

constexpr uint64_t kMs = 1'000'000;

std::vector<EventType> typesOf(const SimPlugin& plugin)
{
    std::vector<EventType> types;
    for (const auto& r : plugin.events())
        types.push_back(r.event.type);
    return types;
}

EncodableValue point(double x, double y)
{
    return map({{"x", x}, {"y", y}});
}

struct DragCase {
    int64_t durationMs;
    size_t steps;
    double pauseMs;
};

class Drag : public ::testing::TestWithParam<DragCase> { };

TEST_P(Drag, StepsPausesAndEndPoints)
{
    const DragCase c = GetParam();
    SimPlugin plugin;
    const QPointF start(100, 200), end(300, 100);
    ASSERT_TRUE(plugin
                    .call("drag",
                          map({{"startX", start.x()},
                               {"startY", start.y()},
                               {"endX", end.x()},
                               {"endY", end.y()},
                               {"duration", c.durationMs}}))
                    .isSuccess());
    const auto& events = plugin.events();
    ASSERT_EQ(events.size(), c.steps + 2);
    EXPECT_EQ(events.front().event.type, EventType::leftMouseDown);
    EXPECT_EQ(events.front().event.location, start);
    EXPECT_EQ(events.back().event.type, EventType::leftMouseUp);
    EXPECT_EQ(events.back().event.location, end);
    for (size_t i = 1; i <= c.steps; ++i) {
        const auto& e = events[i].event;
        EXPECT_EQ(e.type, EventType::leftMouseDragged);
        EXPECT_EQ(e.source, EventSource::none);
        const double t = static_cast<double>(i) / static_cast<double>(c.steps);
        EXPECT_NEAR(e.location.x(), start.x() + (end.x() - start.x()) * t, 1e-9);
        EXPECT_NEAR(e.location.y(), start.y() + (end.y() - start.y()) * t, 1e-9);
        // Each step is posted one pause after the previous one.
        const uint64_t expected = events[1].timeNs + static_cast<uint64_t>(std::llround((i - 1) * c.pauseMs * 1e6));
        EXPECT_NEAR(static_cast<double>(events[i].timeNs), static_cast<double>(expected), 1.0);
    }
    EXPECT_EQ(events[1].timeNs, events[0].timeNs);  // no pause before the first step
    ASSERT_EQ(plugin.pauses().size(), c.steps);
    for (double p : plugin.pauses())
        EXPECT_DOUBLE_EQ(p, c.pauseMs);
}

INSTANTIATE_TEST_SUITE_P(Durations, Drag,
                         ::testing::Values(DragCase{0, 10, 0.0}, DragCase{520, 10, 52.0}, DragCase{1000, 20, 50.0},
                                           DragCase{549, 10, 54.9}, DragCase{550, 11, 50.0}),
                         [](const auto& info) { return "ms" + std::to_string(info.param.durationMs); });

TEST(Drag, NegativeDurationStillDragsWithoutPausing)
{
    SimPlugin plugin;
    plugin.call("drag", map({{"startX", 0.0}, {"startY", 0.0}, {"endX", 10.0}, {"endY", 10.0}, {"duration", -200}}));
    ASSERT_EQ(plugin.events().size(), 12u);
    EXPECT_EQ(plugin.events().back().timeNs, plugin.events().front().timeNs);
}

TEST(Drag, AnAbsurdlyLongDurationIsRefusedWithANullReplyAndNoEvents)
{
    SimPlugin plugin;
    for (int64_t duration : {std::numeric_limits<int64_t>::max(), int64_t(60001)}) {
        const auto reply = plugin.call(
            "drag", map({{"startX", 0.0}, {"startY", 0.0}, {"endX", 10.0}, {"endY", 10.0}, {"duration", duration}}));
        ASSERT_TRUE(reply.isSuccess()) << duration;
        EXPECT_TRUE(reply.value().isNull());
    }
    EXPECT_TRUE(plugin.events().empty());
    EXPECT_TRUE(plugin.pauses().empty());
}

struct PanDurationCase {
    const char* name;
    double seconds;
};

class RefusedPanDuration : public ::testing::TestWithParam<PanDurationCase> { };

TEST_P(RefusedPanDuration, PostsNothingSleepsNothingAndRepliesNull)
{
    SimPlugin plugin;
    for (const char* method : {"simulateThreeFingerPan", "simulateFourFingerPan", "simulateTwoFingerPan"}) {
        const auto reply = plugin.call(
            method,
            map({{"startX", 0.0}, {"startY", 0.0}, {"endX", 100.0}, {"endY", 0.0}, {"duration", GetParam().seconds}}));
        ASSERT_TRUE(reply.isSuccess()) << method;
        EXPECT_TRUE(reply.value().isNull());
    }
    EXPECT_TRUE(plugin.events().empty());
    EXPECT_TRUE(plugin.pauses().empty());
}

INSTANTIATE_TEST_SUITE_P(Durations, RefusedPanDuration,
                         ::testing::Values(PanDurationCase{"NaN", std::numeric_limits<double>::quiet_NaN()},
                                           PanDurationCase{"Infinity", std::numeric_limits<double>::infinity()},
                                           PanDurationCase{"Max", std::numeric_limits<double>::max()},
                                           PanDurationCase{"AMinuteAndABit", 60.001}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ScrollCase {
    const char* name;
    double deltaX, deltaY;
    int32_t wheel1, wheel2;
};

class Scroll : public ::testing::TestWithParam<ScrollCase> { };

TEST_P(Scroll, LineAndFixedPointDeltas)
{
    const ScrollCase c = GetParam();
    SimPlugin plugin;
    plugin.call("scrollWheel", map({{"x", 50.0}, {"y", 60.0}, {"deltaX", c.deltaX}, {"deltaY", c.deltaY}}));
    ASSERT_EQ(plugin.events().size(), 1u);
    const auto& e = plugin.events()[0].event;
    EXPECT_EQ(e.type, EventType::scrollWheel);
    EXPECT_EQ(e.location, QPointF(50, 60));
    EXPECT_EQ(e.scrollUnit, platform::ScrollUnit::line);
    EXPECT_EQ(e.wheelCount, 2);
    EXPECT_EQ(e.wheel1, c.wheel1);
    EXPECT_EQ(e.wheel2, c.wheel2);
    EXPECT_EQ(e.integerField(EventField::scrollWheelEventIsContinuous), 1);
    EXPECT_EQ(e.integerField(EventField::scrollWheelEventScrollPhase), 2);
    EXPECT_EQ(e.doubleField(EventField::scrollWheelEventFixedPtDeltaAxis1), c.deltaY / 10);
    EXPECT_EQ(e.doubleField(EventField::scrollWheelEventFixedPtDeltaAxis2), c.deltaX / 10);
    EXPECT_FALSE(e.flags.has_value());
    EXPECT_TRUE(plugin.pauses().empty());
}

INSTANTIATE_TEST_SUITE_P(Deltas, Scroll,
                         ::testing::Values(ScrollCase{"down25", 0, 25, 2, 0}, ScrollCase{"upMinus5", 0, -5, 0, 0},
                                           ScrollCase{"horizontal", -39.9, 0, 0, -3},
                                           ScrollCase{"both", 100, -100, -10, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Scroll, AtCurrentPositionUsesThePointerAndLeavesIt)
{
    SimPlugin plugin;
    plugin.poster().setPointer({640, 480});
    plugin.call("scrollWheelAtCurrentPosition", map({{"deltaX", 0.0}, {"deltaY", 30.0}}));
    ASSERT_EQ(plugin.events().size(), 1u);
    EXPECT_EQ(plugin.events()[0].event.location, QPointF(640, 480));
    EXPECT_EQ(plugin.events()[0].event.wheel1, 3);
    EXPECT_EQ(plugin.poster().currentPointerLocation(), QPointF(640, 480));
}

TEST(Scroll, DeltasThatNoWheelValueHoldsPostNothing)
{
    SimPlugin plugin;
    const double bad[] = {std::numeric_limits<double>::infinity(), std::nan(""), 3e10, -3e10};
    for (double v : bad) {
        EXPECT_TRUE(
            plugin.call("scrollWheel", map({{"x", 0.0}, {"y", 0.0}, {"deltaX", 0.0}, {"deltaY", v}})).isSuccess());
        EXPECT_TRUE(
            plugin.call("scrollWheel", map({{"x", 0.0}, {"y", 0.0}, {"deltaX", v}, {"deltaY", 0.0}})).isSuccess());
    }
    EXPECT_TRUE(plugin.events().empty());
    // The largest delta that still fits is posted.
    plugin.call("scrollWheel", map({{"x", 0.0}, {"y", 0.0}, {"deltaX", 0.0}, {"deltaY", 21474836479.0}}));
    ASSERT_EQ(plugin.events().size(), 1u);
    EXPECT_EQ(plugin.events()[0].event.wheel1, std::numeric_limits<int32_t>::max());
}

struct ZoomCase {
    const char* name;
    double magnification;
    int32_t wheel;
};

class Zoom : public ::testing::TestWithParam<ZoomCase> { };

TEST_P(Zoom, CommandModifiedLineScroll)
{
    SimPlugin plugin;
    plugin.call("simulateZoom", map({{"x", 5.0}, {"y", 6.0}, {"magnification", GetParam().magnification}}));
    ASSERT_EQ(plugin.events().size(), 1u);
    const auto& e = plugin.events()[0].event;
    EXPECT_EQ(e.type, EventType::scrollWheel);
    EXPECT_EQ(e.wheelCount, 1);
    EXPECT_EQ(e.wheel1, GetParam().wheel);
    EXPECT_EQ(e.flags, platform::EventFlags::command);
    EXPECT_EQ(e.location, QPointF(5, 6));
    EXPECT_TRUE(e.integerFields.empty());
}

INSTANTIATE_TEST_SUITE_P(Magnifications, Zoom,
                         ::testing::Values(ZoomCase{"zero", 0, -1}, ZoomCase{"small", 0.2, 1},
                                           ZoomCase{"third", 1.0 / 3, 1}, ZoomCase{"minusTwo", -2, -6},
                                           ZoomCase{"oneAndHalf", 1.5, 4}, ZoomCase{"tinyNegative", -0.1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Zoom, MagnificationThatNoWheelValueHoldsPostsNothing)
{
    SimPlugin plugin;
    for (double m : {std::nan(""), std::numeric_limits<double>::infinity(), 1e10})
        EXPECT_TRUE(plugin.call("simulateZoom", map({{"x", 0.0}, {"y", 0.0}, {"magnification", m}})).isSuccess());
    EXPECT_TRUE(plugin.events().empty());
}

TEST(Clicks, DoubleClickCarriesClickStatesAndPausesBetweenPairs)
{
    SimPlugin plugin;
    plugin.call("doubleClick", point(10, 20));
    const auto& ev = plugin.events();
    ASSERT_EQ(typesOf(plugin),
              (std::vector{EventType::leftMouseDown, EventType::leftMouseUp, EventType::leftMouseDown,
                           EventType::leftMouseUp}));
    const int64_t states[] = {1, 1, 2, 2};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(ev[i].event.integerField(EventField::mouseEventClickState), states[i]);
        EXPECT_EQ(ev[i].event.location, QPointF(10, 20));
        EXPECT_FALSE(ev[i].event.flags.has_value());
    }
    EXPECT_EQ(ev[1].timeNs, ev[0].timeNs);
    EXPECT_EQ(ev[2].timeNs - ev[1].timeNs, 50 * kMs);
    EXPECT_EQ(ev[3].timeNs, ev[2].timeNs);
}

TEST(Clicks, DoubleClickAtPointerFlagsOnlyTheSecondDown)
{
    SimPlugin plugin;
    plugin.poster().setPointer({33, 44});
    plugin.call("doubleClickAtCurrentPosition");
    const auto& ev = plugin.events();
    ASSERT_EQ(ev.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(ev[i].event.location, QPointF(33, 44));
        EXPECT_FALSE(ev[i].event.integerField(EventField::mouseEventClickState).has_value());
        EXPECT_EQ(ev[i].event.flags.has_value(), i == 2);
    }
    EXPECT_EQ(ev[2].event.flags, platform::EventFlags::secondaryFn);
    EXPECT_EQ(ev[2].timeNs - ev[1].timeNs, 100 * kMs);
}

TEST(Clicks, ClicksPostDownThenUpWithoutPause)
{
    struct Case {
        const char* method;
        EventType down, up;
        MouseButton button;
    };
    for (const Case& c : {Case{"click", EventType::leftMouseDown, EventType::leftMouseUp, MouseButton::left},
                          Case{"rightClick", EventType::rightMouseDown, EventType::rightMouseUp, MouseButton::right}}) {
        SimPlugin plugin;
        plugin.call(c.method, point(7, 8));
        ASSERT_EQ(typesOf(plugin), (std::vector{c.down, c.up})) << c.method;
        for (const auto& r : plugin.events()) {
            EXPECT_EQ(r.event.button, c.button);
            EXPECT_EQ(r.event.location, QPointF(7, 8));
            EXPECT_TRUE(r.event.integerFields.empty());
        }
        EXPECT_TRUE(plugin.pauses().empty());
    }
}

TEST(Clicks, AtCurrentPositionClicksWhereThePointerIs)
{
    SimPlugin plugin;
    plugin.poster().setPointer({-100, 50});
    plugin.call("clickAtCurrentPosition");
    plugin.call("rightClickAtCurrentPosition");
    ASSERT_EQ(plugin.events().size(), 4u);
    for (const auto& r : plugin.events())
        EXPECT_EQ(r.event.location, QPointF(-100, 50));
}

TEST(Pointer, PressDragAndReleaseFollowTheFinger)
{
    SimPlugin plugin;
    plugin.call("mouseDown", point(1, 1));
    plugin.call("mouseDrag", point(2, 3));
    plugin.call("mouseUp", point(2, 3));
    ASSERT_EQ(typesOf(plugin),
              (std::vector{EventType::leftMouseDown, EventType::leftMouseDragged, EventType::leftMouseUp}));
    EXPECT_EQ(plugin.events()[1].event.source, EventSource::dragSteps);
    EXPECT_EQ(plugin.events()[1].event.location, QPointF(2, 3));
    EXPECT_EQ(plugin.events()[0].event.source, EventSource::none);
}

TEST(Pointer, PositionRoundTripLeavesThePointerInPlace)
{
    SimPlugin plugin;
    plugin.poster().setPointer({123.25, -7.5});
    const EncodableValue position = plugin.call("getCurrentMousePosition").value();
    plugin.call("moveMouse", position);
    ASSERT_EQ(plugin.events().size(), 1u);
    EXPECT_EQ(plugin.events()[0].event.source, EventSource::pointerMoves);
    EXPECT_EQ(plugin.poster().currentPointerLocation(), QPointF(123.25, -7.5));
    EXPECT_EQ(plugin.call("getCurrentMousePosition").value(), position);
}

// A move is logged only when more than 16 ms passed since the previous move.
TEST(Pointer, MoveLogLinesOnlyAfterAGap)
{
    SimPlugin plugin;
    auto moveAfter = [&plugin](uint64_t gapNs) {
        plugin.sleeper().advanceNs(gapNs);
        const qsizetype before = plugin.logs().size();
        plugin.call("moveMouse", point(1, 2));
        return plugin.logs().size() > before;
    };
    EXPECT_TRUE(moveAfter(17 * kMs));
    EXPECT_FALSE(moveAfter(5 * kMs));
    EXPECT_FALSE(moveAfter(16 * kMs));
    EXPECT_TRUE(moveAfter(16 * kMs + 1));
    EXPECT_FALSE(moveAfter(0));
    EXPECT_EQ(plugin.events().size(), 5u);  // every move is posted
}

// A poster with a line of its own for every event, as the X11 one has for a
// point it cannot post.
class ComplainingPoster : public platform::EventPoster {
public:
    bool post(const platform::InputEvent&) override
    {
        input_relay::pluginLog(QStringLiteral(" ❌ 未发送"));
        return false;
    }
    QPointF currentPointerLocation() override { return {}; }
};

// The move's line is written after its event is posted, yet still before
// any line the posting wrote.
TEST(Pointer, MoveLineComesBeforeThePostersOwnLine)
{
    platform::Platform platform;
    auto sleeper = std::make_unique<platform::sim::SimSleeper>();
    platform::sim::SimSleeper& clock = *sleeper;
    platform.sleeper = std::move(sleeper);
    platform.events = std::make_unique<ComplainingPoster>();
    QStringList logs;
    input_relay::ScopedPluginLogCapture capture([&logs](const QString& l) { logs.append(l); });
    input_relay::MouseOperations mouse(platform);
    clock.advanceNs(17 * kMs);
    mouse.moveMouse({1, 2});
    ASSERT_EQ(logs.size(), 2);
    EXPECT_TRUE(logs[0].startsWith(QStringLiteral(" 🖱️ 移动鼠标到 "))) << logs[0].toStdString();
    EXPECT_EQ(logs[1], QStringLiteral(" ❌ 未发送"));
}

}  // namespace
