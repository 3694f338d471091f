// Channel dispatch from call bytes to reply bytes: which calls run, which are
// answered "not implemented", and that nothing is posted for a call that
// does not apply.

#include "tests/plugin/sim_plugin.h"

#include "input_relay/platform/sim/sim_display_system.h"

#include <gtest/gtest.h>

using namespace tavrix;
using namespace tavrix::test;
using engine::EncodableList;
using engine::EncodableMap;
using engine::EncodableValue;
using platform::EventType;

namespace {

struct RejectedCall {
    const char* name;
    std::string method;
    EncodableValue arguments;
};

class RejectedCalls : public ::testing::TestWithParam<RejectedCall> { };

TEST_P(RejectedCalls, AreNotImplementedAndPostNothing)
{
    SimPlugin plugin;
    const engine::MethodResult reply = plugin.call(GetParam().method, GetParam().arguments);
    EXPECT_TRUE(reply.isNotImplemented());
    EXPECT_TRUE(plugin.events().empty());
    EXPECT_TRUE(plugin.pauses().empty());
    EXPECT_TRUE(plugin.processes().invocations().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Dispatch, RejectedCalls,
    ::testing::Values(
        RejectedCall{"capitalisedName", "Click", map({{"x", 1.0}, {"y", 2.0}})},
        RejectedCall{"upperCaseName", "MOVEMOUSE", map({{"x", 1.0}, {"y", 2.0}})},
        RejectedCall{"unknownName", "tripleClick", map({{"x", 1.0}, {"y", 2.0}})},
        RejectedCall{"missingY", "click", map({{"x", 1.0}})},
        RejectedCall{"nullY", "click", map({{"x", 1.0}, {"y", EncodableValue()}})},
        RejectedCall{"stringX", "click", map({{"x", "1"}, {"y", 2.0}})},
        RejectedCall{"boolX", "moveMouse", map({{"x", true}, {"y", 2.0}})},
        RejectedCall{"argumentsNotAMap", "click", EncodableList{1.0, 2.0}},
        RejectedCall{"noArguments", "rightClick", EncodableValue()},
        RejectedCall{"fractionalDuration", "drag",
                     map({{"startX", 0.0}, {"startY", 0.0}, {"endX", 10.0}, {"endY", 0.0}, {"duration", 100.5}})},
        RejectedCall{"stringDuration", "simulateThreeFingerPan",
                     map({{"startX", 0.0}, {"startY", 0.0}, {"endX", 10.0}, {"endY", 0.0}, {"duration", "1"}})},
        RejectedCall{"keyCodeOutOfRange", "simulateKeyPress",
                     map({{"keyCode", 65536}, {"modifiers", EncodableList{}}})},
        RejectedCall{"modifierNotAString", "simulateKeyPress",
                     map({{"keyCode", 0}, {"modifiers", EncodableList{"cmd", 1}}})},
        RejectedCall{"modifiersNotAList", "simulateKeyPress", map({{"keyCode", 0}, {"modifiers", "cmd"}})},
        RejectedCall{"directionNotAString", "simulateFourFingerSwipe", map({{"direction", 1}})},
        RejectedCall{"negativeDisplayId", "getDisplayResolution", map({{"displayId", -1}})},
        RejectedCall{"displayIdTooLarge", "setMainDisplay", map({{"displayId", int64_t{4294967296}}})},
        RejectedCall{"missingHeight", "setDisplayResolution", map({{"displayId", 1}, {"width", 1920}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Dispatch, IntegralArgumentsRunAsDoubles)
{
    SimPlugin plugin;
    const auto reply = plugin.call("moveMouse", map({{"x", 300}, {"y", int64_t{-40}}}));
    ASSERT_TRUE(reply.isSuccess());
    EXPECT_TRUE(reply.value().isNull());
    ASSERT_EQ(plugin.events().size(), 1u);
    EXPECT_EQ(plugin.events()[0].event.type, EventType::mouseMoved);
    EXPECT_EQ(plugin.events()[0].event.location, QPointF(300, -40));
}

TEST(Dispatch, IntegralDoubleDurationRunsAsInt)
{
    SimPlugin plugin;
    const auto reply = plugin.call(
        "drag", map({{"startX", 0.0}, {"startY", 0.0}, {"endX", 10.0}, {"endY", 0.0}, {"duration", 1000.0}}));
    ASSERT_TRUE(reply.isSuccess());
    EXPECT_EQ(plugin.events().size(), 22u);  // down, 20 steps, up
}

TEST(Dispatch, EntriesWithoutArgumentsIgnoreWhatIsSent)
{
    SimPlugin plugin;
    plugin.poster().setPointer({12.5, 7});
    for (const EncodableValue& arguments :
         {EncodableValue(), EncodableValue("junk"), EncodableValue(EncodableList{1})}) {
        const auto reply = plugin.call("getCurrentMousePosition", arguments);
        ASSERT_TRUE(reply.isSuccess());
        EXPECT_EQ(reply.value(), EncodableValue(EncodableMap{{"x", 12.5}, {"y", 7.0}}));
    }
}

TEST(Dispatch, StopDisplayMonitoringRepliesTrueEvenWhenNotMonitoring)
{
    SimPlugin plugin;
    EXPECT_EQ(plugin.call("stopDisplayMonitoring").value(), EncodableValue(true));
    ASSERT_EQ(plugin.call("startDisplayMonitoring").value(), EncodableValue(true));
    EXPECT_EQ(plugin.call("stopDisplayMonitoring").value(), EncodableValue(true));
    EXPECT_EQ(plugin.call("stopDisplayMonitoring").value(), EncodableValue(true));
}

TEST(Dispatch, NullReplyEntriesAnswerNullSuccess)
{
    SimPlugin plugin;
    for (const char* method :
         {"clickAtCurrentPosition", "rightClickAtCurrentPosition", "simulateControlUp", "simulateF3Key",
          "simulateCommandTab", "requestAccessibilityPermission", "openAccessibilitySettings"}) {
        const auto reply = plugin.call(method);
        EXPECT_TRUE(reply.isSuccess()) << method;
        EXPECT_TRUE(reply.value().isNull()) << method;
    }
}

TEST(Dispatch, DisplayIdAtTheTopOfTheRangeReachesTheOperation)
{
    SimPlugin plugin;
    // An id no display has: the operation runs and answers for an unknown display.
    const auto reply = plugin.call("isRetinaDisplay", map({{"displayId", int64_t{4294967295}}}));
    ASSERT_TRUE(reply.isSuccess());
    EXPECT_EQ(reply.value(), EncodableValue(false));
}

// The optional arguments of the resolution setters: leaving "preferHiDPI" out
// behaves as true, and a null or non-numeric "refreshRate" as no rate.
TEST(Dispatch, OptionalResolutionArgumentsFallBack)
{
    auto resultingMode = [](EncodableMap extra) {
        SimPlugin plugin;
        const EncodableValue mainId = plugin.call("getMainDisplayId").value();
        EncodableMap arguments = extra;
        arguments.set("displayId", mainId);
        arguments.set("width", 1280);
        arguments.set("height", 800);
        const auto reply = plugin.call("setDisplayResolutionOptimized", arguments);
        EXPECT_TRUE(reply.isSuccess());
        return std::make_pair(reply.value(), plugin.call("getDisplayResolution", map({{"displayId", mainId}})).value());
    };
    const auto defaults = resultingMode({});
    EXPECT_EQ(resultingMode({{"preferHiDPI", true}}), defaults);
    EXPECT_EQ(resultingMode({{"preferHiDPI", "no"}}), defaults);
    EXPECT_EQ(resultingMode({{"refreshRate", EncodableValue()}}), defaults);
    EXPECT_EQ(resultingMode({{"refreshRate", "sixty"}}), defaults);
}

TEST(Dispatch, NoCallIsEverAnsweredWithAnError)
{
    SimPlugin plugin;
    const EncodableValue oddArguments[] = {EncodableValue(), EncodableValue("x"), EncodableValue(EncodableMap{})};
    for (const char* method : {"click", "getDisplayInfo", "setDisplayResolution", "getAvailableColorSpaces",
                               "simulateMissionControlAdvanced", "simulateFourFingerSwipe", "drag", "unknown"}) {
        for (const EncodableValue& arguments : oddArguments)
            EXPECT_FALSE(plugin.call(method, arguments).isError()) << method;
    }
}

TEST(Dispatch, DisplayChangesReachTheApplicationSideThroughTheChannel)
{
    SimPlugin plugin;
    ASSERT_EQ(plugin.call("startDisplayMonitoring").value(), EncodableValue(true));
    auto* displays = dynamic_cast<platform::sim::SimDisplaySystem*>(plugin.platform().displays.get());
    ASSERT_NE(displays, nullptr);
    platform::sim::SimDisplay extra;
    extra.id = 777;
    extra.x = -1920;
    extra.modes = {{1, 1920, 1080, 1920, 1080, 60.0, true}};
    extra.currentMode = 0;
    displays->attachDisplay(extra);
    plugin.runDelayed();
    ASSERT_FALSE(plugin.callbacks().empty());
    const engine::MethodCall& call = plugin.callbacks().back();
    EXPECT_EQ(call.method, "onDisplayConfigurationChanged");
    const EncodableMap* arguments = call.arguments.toMap();
    ASSERT_NE(arguments, nullptr);
    for (const char* key : {"displayId", "changeTypes", "timestamp", "allDisplays"})
        EXPECT_TRUE(arguments->contains(key)) << key;
}

}  // namespace

#include "input_relay/input_relay_plugin.h"
#include "input_relay/platform/backends.h"
#include "input_relay/plugin_log.h"

namespace {

TEST(DisplayChangesWithoutChannel, AreLoggedInsteadOfSent)
{
    QStringList logs;
    input_relay::ScopedPluginLogCapture capture([&logs](const QString& l) { logs.append(l); });
    std::vector<std::function<void()>> delayed;
    auto platform = platform::createSimPlatform();
    auto* displays = dynamic_cast<platform::sim::SimDisplaySystem*>(platform->displays.get());
    ASSERT_NE(displays, nullptr);
    input_relay::InputRelayPlugin plugin(
        std::move(platform), [&delayed](int, std::function<void()> fn) { delayed.push_back(std::move(fn)); });
    ASSERT_EQ(plugin.handle({"startDisplayMonitoring", {}}).value(), EncodableValue(true));
    ASSERT_TRUE(displays->detachDisplay(displays->activeDisplays(32)->back()));
    while (!delayed.empty()) {
        auto work = std::exchange(delayed, {});
        for (auto& fn : work)
            fn();
    }
    EXPECT_TRUE(logs.contains(QStringLiteral(" ❌ methodChannel 为空，无法通知UI端显示配置变化")))
        << logs.join('\n').toStdString();
}

}  // namespace
