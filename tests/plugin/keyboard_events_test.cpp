// Key presses with modifier lists, the fixed shortcuts and multi-finger pans
// on the recorder.

#include "tests/plugin/sim_plugin.h"

#include <gtest/gtest.h>

using namespace tavrix;
using namespace tavrix::test;
using engine::EncodableList;
using engine::EncodableValue;
using platform::EventField;
using platform::EventType;
namespace EventFlags = platform::EventFlags;

namespace {

constexpr uint64_t kMs = 1'000'000;

// One recorded key event, compared as a whole.
struct Key {
    EventType type;
    uint16_t code;
    std::optional<uint64_t> flags;
    uint64_t atMs;  // since the first event of the operation
    bool operator==(const Key&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Key& k)
{
    return os << (k.type == EventType::keyDown ? "down " : "up ") << k.code
              << " flags=" << (k.flags ? std::to_string(*k.flags) : "unset") << " @" << k.atMs << "ms";
}

std::vector<Key> keysOf(const SimPlugin& plugin)
{
    std::vector<Key> keys;
    if (plugin.events().empty())
        return keys;
    const uint64_t t0 = plugin.events().front().timeNs;
    for (const auto& r : plugin.events())
        keys.push_back({r.event.type, r.event.keyCode, r.event.flags, (r.timeNs - t0) / kMs});
    return keys;
}

constexpr auto Down = EventType::keyDown;
constexpr auto Up = EventType::keyUp;

struct ModifierCase {
    const char* name;
    EncodableList modifiers;
    uint64_t flags;
};

class KeyPress : public ::testing::TestWithParam<ModifierCase> { };

TEST_P(KeyPress, FlagsOnBothEventsAndAPauseBetween)
{
    SimPlugin plugin;
    ASSERT_TRUE(
        plugin.call("simulateKeyPress", map({{"keyCode", 0}, {"modifiers", GetParam().modifiers}})).isSuccess());
    const uint64_t f = GetParam().flags;
    EXPECT_EQ(keysOf(plugin), (std::vector<Key>{{Down, 0, f, 0}, {Up, 0, f, 50}}));
}

INSTANTIATE_TEST_SUITE_P(
    Modifiers, KeyPress,
    ::testing::Values(ModifierCase{"cmdShiftAnyCase", EncodableList{"Cmd", "SHIFT"}, 0x120000},
                      ModifierCase{"empty", EncodableList{}, 0}, ModifierCase{"unknownOnly", EncodableList{"hyper"}, 0},
                      ModifierCase{"repeated", EncodableList{"ctrl", "Control", "CTRL"}, 0x40000},
                      ModifierCase{"optionAndFunction", EncodableList{"alt", "Fn"}, 0x880000},
                      ModifierCase{"allSpellings", EncodableList{"control", "option", "command", "shift", "function"},
                                   0x9E0000},
                      ModifierCase{"unknownAmongKnown", EncodableList{"meta", "command"}, 0x100000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyPressLog, UnknownModifierIsLoggedAsGiven)
{
    SimPlugin plugin;
    plugin.call("simulateKeyPress", map({{"keyCode", 12}, {"modifiers", EncodableList{"Hyper"}}}));
    EXPECT_TRUE(plugin.logged(QStringLiteral(" ⚠️ 未知的修饰键: Hyper")))
        << plugin.logs().join('\n').toStdString();
}

TEST(Shortcuts, FixedKeyCombinations)
{
    struct Case {
        const char* method;
        std::vector<Key> keys;
    };
    const Case cases[] = {
        {"simulateControlUp", {{Down, 126, EventFlags::control, 0}, {Up, 126, EventFlags::control, 50}}},
        {"simulateF3Key", {{Down, 99, EventFlags::secondaryFn, 0}, {Up, 99, EventFlags::secondaryFn, 50}}},
        {"simulateCommandTab", {{Down, 48, EventFlags::command, 0}, {Up, 48, EventFlags::command, 100}}},
        {"simulateMissionControl",
         {{Down, 99, std::nullopt, 0},
          {Up, 99, std::nullopt, 50},
          {Down, 99, EventFlags::secondaryFn, 250},
          {Up, 99, EventFlags::secondaryFn, 300},
          {Down, 126, EventFlags::control, 300},
          {Up, 126, EventFlags::control, 350}}},
        {"simulateMissionControlSystemEvent",
         {{Down, 99, std::nullopt, 0},
          {Up, 99, std::nullopt, 200},
          {Down, 126, EventFlags::control, 500},
          {Up, 126, EventFlags::control, 700},
          {Down, 99, std::nullopt, 1000},
          {Up, 99, std::nullopt, 1100}}},
    };
    for (const Case& c : cases) {
        SimPlugin plugin;
        ASSERT_TRUE(plugin.call(c.method).isSuccess());
        EXPECT_EQ(keysOf(plugin), c.keys) << c.method;
    }
}

TEST(Shortcuts, HeldKeyAttemptEndsWithItsOwnHidSource)
{
    SimPlugin plugin;
    plugin.call("simulateMissionControlSystemEvent");
    ASSERT_EQ(plugin.events().size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(plugin.events()[i].event.source,
                  i >= 4 ? platform::EventSource::hidSystemState : platform::EventSource::none);
    EXPECT_TRUE(plugin.logged(QStringLiteral(" ✅ HID事件源F3完成")));
}

struct SwipeCase {
    const char* direction;
    std::vector<Key> keys;
    const char* completion;
};

class FourFingerSwipe : public ::testing::TestWithParam<SwipeCase> { };

TEST_P(FourFingerSwipe, DirectionChoosesTheShortcut)
{
    SimPlugin plugin;
    ASSERT_TRUE(plugin.call("simulateFourFingerSwipe", map({{"direction", GetParam().direction}})).isSuccess());
    EXPECT_EQ(keysOf(plugin), GetParam().keys);
    EXPECT_TRUE(plugin.logged(QString::fromUtf8(GetParam().completion)));
}

INSTANTIATE_TEST_SUITE_P(
    Directions, FourFingerSwipe,
    ::testing::Values(SwipeCase{"left", {{Down, 48, 0x100000, 0}, {Up, 48, 0x100000, 100}}, " ✅ 四指向左滑动完成"},
                      SwipeCase{"Right", {{Down, 48, 0x120000, 0}, {Up, 48, 0x120000, 100}}, " ✅ 四指向右滑动完成"},
                      SwipeCase{"DOWN",
                                {{Down, 109, std::nullopt, 0},
                                 {Up, 109, std::nullopt, 50},
                                 {Down, 125, EventFlags::control, 250},
                                 {Up, 125, EventFlags::control, 300}},
                                " ✅ 四指向下滑动完成"}),
    [](const auto& info) { return std::string(info.param.direction); });

TEST(FourFingerSwipeOther, UpInCapitalsOpensMissionControl)
{
    SimPlugin plugin;
    plugin.call("simulateFourFingerSwipe", map({{"direction", "UP"}}));
    EXPECT_TRUE(plugin.events().empty());
    EXPECT_EQ(plugin.workspace().sentActions(), QStringList{"showMissionControl:"});
    EXPECT_TRUE(plugin.logged(QStringLiteral(" ✅ 四指向上滑动完成")));
}

TEST(FourFingerSwipeOther, UnknownDirectionSendsNothing)
{
    SimPlugin plugin;
    EXPECT_TRUE(plugin.call("simulateFourFingerSwipe", map({{"direction", "diagonal"}})).value().isNull());
    EXPECT_TRUE(plugin.events().empty());
    EXPECT_TRUE(plugin.pauses().empty());
    EXPECT_TRUE(plugin.logged(QStringLiteral(" ⚠️ 未知的滑动方向: diagonal")));
    EXPECT_TRUE(plugin.logged(QStringLiteral(" ⚠️ 支持的方向: left, right, up, down")));
}

// Pans: down at the start, 19 steps d/20 apart stopping at 19/20 of the way,
// up at the end; fields click state 1, finger count (3-5 only), phase.
struct PanCase {
    const char* method;
    std::optional<int64_t> fingers;
};

class Pan : public ::testing::TestWithParam<PanCase> { };

TEST_P(Pan, OtherButtonSequence)
{
    SimPlugin plugin;
    const QPointF start(0, 100), end(200, 300);
    ASSERT_TRUE(
        plugin
            .call(GetParam().method,
                  map({{"startX", 0.0}, {"startY", 100.0}, {"endX", 200.0}, {"endY", 300.0}, {"duration", 1.0}}))
            .isSuccess());
    const auto& ev = plugin.events();
    ASSERT_EQ(ev.size(), 21u);
    for (size_t i = 0; i < ev.size(); ++i) {
        const auto& e = ev[i].event;
        const EventType expectedType =
            i == 0 ? EventType::otherMouseDown : (i == 20 ? EventType::otherMouseUp : EventType::otherMouseDragged);
        EXPECT_EQ(e.type, expectedType) << i;
        EXPECT_EQ(e.integerField(EventField::mouseEventClickState), 1);
        EXPECT_EQ(e.integerField(EventField::mouseEventButtonNumber), GetParam().fingers);
        EXPECT_EQ(e.integerField(EventField::mouseEventPressure), i == 0 ? 1 : (i == 20 ? 4 : 2));
        const QPointF expected = i == 20 ? end : start + (end - start) * (static_cast<double>(i) / 20);
        EXPECT_NEAR(e.location.x(), expected.x(), 1e-9) << i;
        EXPECT_NEAR(e.location.y(), expected.y(), 1e-9) << i;
    }
    EXPECT_EQ(ev[1].timeNs, ev[0].timeNs);
    for (size_t i = 2; i <= 20; ++i)
        EXPECT_EQ(ev[i].timeNs - ev[i - 1].timeNs, 50 * kMs) << i;
    EXPECT_EQ(plugin.pauses().size(), 19u);
}

INSTANTIATE_TEST_SUITE_P(Fingers, Pan,
                         ::testing::Values(PanCase{"simulateTwoFingerPan", std::nullopt},
                                           PanCase{"simulateThreeFingerPan", 3}, PanCase{"simulateFourFingerPan", 4},
                                           PanCase{"simulateFiveFingerPan", 5}),
                         [](const auto& info) { return std::string(info.param.method); });

TEST(PanDuration, IntegerDurationIsAcceptedAsSeconds)
{
    SimPlugin plugin;
    plugin.call("simulateThreeFingerPan",
                map({{"startX", 0.0}, {"startY", 0.0}, {"endX", 1.0}, {"endY", 1.0}, {"duration", 2}}));
    ASSERT_EQ(plugin.events().size(), 21u);
    EXPECT_EQ(plugin.events()[20].timeNs - plugin.events()[0].timeNs, 19 * 100 * kMs);
}

}  // namespace
