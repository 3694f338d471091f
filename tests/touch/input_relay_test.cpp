// The client of the "input_relay" channel against a fake plugin on the real
// channel: what goes on the wire, and how replies turn into results.

#include "App/relay_client/input_relay.h"
#include "engine/local_messenger.h"
#include "tests/touch/fake_plugin.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace tavrix;
using namespace tavrix::test;
using engine::EncodableList;
using engine::EncodableMap;
using engine::EncodableValue;
using engine::MethodResult;

namespace {

// Coarse value kinds, enough to tell a double from an integer on the wire without comparing the
// values themselves.
enum class Wire { real, integer, boolean, string, list, null };

// Tries the scalar and list kinds in turn and reports whatever is left as null, so a nested map
// would also come out as null. No expected key list contains null, so an unforeseen kind still
// shows up as a mismatch.
Wire wireOf(const EncodableValue& v)
{
    if (v.isDouble())
        return Wire::real;
    if (v.isInt())
        return Wire::integer;
    if (v.isBool())
        return Wire::boolean;
    if (v.isString())
        return Wire::string;
    if (v.isList())
        return Wire::list;
    return Wire::null;
}

class InputRelayTest : public testing::Test {
protected:
    // The relay talks through the first end and the fake plugin through the second. The pair is
    // declared before the plugin because the plugin is built from it, and it is therefore
    // destroyed after it.
    engine::LocalMessengerPair pair;
    FakePlugin plugin{pair.second()};

    void SetUp() override { InputRelay::attach(&pair.first()); }
    void TearDown() override
    {
        // The relay is reached through static functions, so what one test installs would otherwise
        // carry over into the next. A callback may capture locals of the test body, which no
        // longer exist by now, even when an assertion ended the body early.
        InputRelay::setDisplayConfigurationChangedCallback({});
        InputRelay::attach(nullptr);
    }

    // Runs a call to completion; returns the error it raised, if any.
    template <typename T>
    std::optional<InputRelayError> run(QCoro::Task<T> task, std::optional<T>* result = nullptr)
    {
        // These locals are written through pointers from inside the coroutine, which is why it has
        // to finish before this function returns.
        std::optional<InputRelayError> error;
        bool finished = false;
        // The coroutine lambda captures nothing and takes everything as parameters: parameters are
        // moved or copied into the coroutine frame, while captures would stay behind in the
        // closure object.
        auto body = [](QCoro::Task<T> t, std::optional<T>* out, std::optional<InputRelayError>* err,
                       bool* done) -> QCoro::Task<void> {
            try {
                // An error raised by the relay is rethrown at this co_await. The output is then
                // left untouched, so a caller that reuses its optional still holds the earlier
                // value after a failed call.
                T value = co_await std::move(t);
                if (out)
                    *out = std::move(value);
            } catch (const InputRelayError& e) {
                err->emplace(e);
            }
            *done = true;
        };
        // A QCoro task starts running as soon as it is created and goes on to its first
        // suspension. Delivering the messages afterwards carries the request to the plugin and the
        // reply back, which resumes it.
        auto running = body(std::move(task), result, &error, &finished);
        pair.deliverAll();
        // Without this check, a call still waiting for its reply would look like a success,
        // because no error has been stored. An exception of another type also leaves the flag
        // false and fails here.
        EXPECT_TRUE(finished);
        return error;
    }

    // The same procedure for calls without a result. It needs its own body because co_await on a
    // void task yields nothing to store.
    std::optional<InputRelayError> runVoid(QCoro::Task<void> task)
    {
        std::optional<InputRelayError> error;
        bool finished = false;
        auto body = [](QCoro::Task<void> t, std::optional<InputRelayError>* err, bool* done) -> QCoro::Task<void> {
            try {
                co_await std::move(t);
            } catch (const InputRelayError& e) {
                err->emplace(e);
            }
            *done = true;
        };
        auto running = body(std::move(task), &error, &finished);
        pair.deliverAll();
        EXPECT_TRUE(finished);
        return error;
    }
};

// One relay call and the request it must produce. The call is kept as a function and not as a
// task: parameters are built before SetUp attaches the relay, and a task would start at once.
struct WireCase {
    const char* name;
    std::function<QCoro::Task<void>()> send;
    std::string method;
    std::vector<std::pair<std::string, Wire>> keys;  // in order; empty: no argument
};

// GoogleTest uses this to print the case name in place of the raw bytes of the struct.
void PrintTo(const WireCase& c, std::ostream* os)
{
    *os << c.name;
}

class ArgumentsOnTheWire : public InputRelayTest, public testing::WithParamInterface<WireCase> { };

TEST_P(ArgumentsOnTheWire, MethodKeysInOrderAndWireTypes)
{
    const WireCase& c = GetParam();
    ASSERT_FALSE(runVoid(c.send()));
    ASSERT_EQ(plugin.calls.size(), 1u);
    const PluginCall& call = plugin.calls[0];
    EXPECT_EQ(call.method, c.method);
    // A call without arguments must send a null value, not an empty map, so there are no entries
    // to walk through.
    if (c.keys.empty()) {
        EXPECT_TRUE(call.arguments.isNull());
        return;
    }
    // Collected in the map's iteration order and compared as a sequence, so a changed order fails
    // just like a missing key. The order is not alphabetical: the scroll case expects x and y
    // before deltaX and deltaY.
    std::vector<std::pair<std::string, Wire>> seen;
    for (const auto& [key, value] : call.map())
        seen.emplace_back(key, wireOf(value));
    EXPECT_EQ(seen, c.keys);
}

// Adapts a call that returns a value to the void signature of WireCase.
template <typename T>
std::function<QCoro::Task<void>()> ignoring(std::function<QCoro::Task<T>()> f)
{
    // Only the request matters here; the fake's null reply is not a T.
    return [f]() -> QCoro::Task<void> {
        // By the time the reply is rejected the plugin has already recorded the request, so
        // swallowing the error loses nothing the test looks at. The captured f lives in the
        // closure and not in the coroutine frame; the closure is held by the test parameter, which
        // outlives the call.
        try {
            co_await f();
        } catch (const InputRelayError&) {
        }
    };
}

// The cases pass plain integers such as 1 and 2, yet both coordinates must arrive as doubles.
const std::vector<std::pair<std::string, Wire>> kXY = {{"x", Wire::real}, {"y", Wire::real}};
// The callers pass four coordinates only; the duration is added by the relay.
const std::vector<std::pair<std::string, Wire>> kPan = {{"startX", Wire::real},
                                                        {"startY", Wire::real},
                                                        {"endX", Wire::real},
                                                        {"endY", Wire::real},
                                                        {"duration", Wire::real}};
// Width and height stay integers while the refresh rate is a double, even for a whole number such
// as 60.
const std::vector<std::pair<std::string, Wire>> kResolution = {
    {"displayId", Wire::integer}, {"width", Wire::integer}, {"height", Wire::integer}, {"refreshRate", Wire::real}};

// Expected keys follow the wire order, which can differ from the C++ argument order:
// setDisplayColorSpace takes the name first but sends displayId first.
// setDisplayResolutionOptimized is called with four values and still sends a fifth key,
// preferHiDPI. Both resolution calls and the getters go through the adapter above because they
// return values.
INSTANTIATE_TEST_SUITE_P(
    Operations, ArgumentsOnTheWire,
    testing::Values(
        WireCase{"moveMouse", [] { return InputRelay::moveMouse(1, 2); }, "moveMouse", kXY},
        WireCase{"click", [] { return InputRelay::click(1, 2); }, "click", kXY},
        WireCase{"doubleClick", [] { return InputRelay::doubleClick(1, 2); }, "doubleClick", kXY},
        WireCase{"rightClick", [] { return InputRelay::rightClick(1, 2); }, "rightClick", kXY},
        WireCase{"mouseDown", [] { return InputRelay::mouseDown(1, 2); }, "mouseDown", kXY},
        WireCase{"mouseDrag", [] { return InputRelay::mouseDrag(1, 2); }, "mouseDrag", kXY},
        WireCase{"mouseUp", [] { return InputRelay::mouseUp(1, 2); }, "mouseUp", kXY},
        WireCase{"scrollWheel",
                 [] { return InputRelay::scrollWheel(0, 200, 1, 2); },
                 "scrollWheel",
                 {{"x", Wire::real}, {"y", Wire::real}, {"deltaX", Wire::real}, {"deltaY", Wire::real}}},
        WireCase{"simulateZoom",
                 [] { return InputRelay::simulateZoom(0.12, 1, 2); },
                 "simulateZoom",
                 {{"x", Wire::real}, {"y", Wire::real}, {"magnification", Wire::real}}},
        WireCase{"threeFingerPan", [] { return InputRelay::simulateThreeFingerPan(1, 2, 3, 4); },
                 "simulateThreeFingerPan", kPan},
        WireCase{"fourFingerPan", [] { return InputRelay::simulateFourFingerPan(1, 2, 3, 4); }, "simulateFourFingerPan",
                 kPan},
        WireCase{"fiveFingerPan", [] { return InputRelay::simulateFiveFingerPan(1, 2, 3, 4); }, "simulateFiveFingerPan",
                 kPan},
        WireCase{"missionControl",
                 [] { return InputRelay::simulateMissionControlAdvanced(); },
                 "simulateMissionControlAdvanced",
                 {}},
        WireCase{"keyPress",
                 [] { return InputRelay::simulateKeyPress(53, {"command"}); },
                 "simulateKeyPress",
                 {{"keyCode", Wire::integer}, {"modifiers", Wire::list}}},
        WireCase{"setResolution", ignoring<bool>([] { return InputRelay::setDisplayResolution(7, 1920, 1080, 60.0); }),
                 "setDisplayResolution", kResolution},
        WireCase{"setResolutionOptimized",
                 ignoring<bool>([] { return InputRelay::setDisplayResolutionOptimized(7, 1920, 1080, 60.0); }),
                 "setDisplayResolutionOptimized",
                 {{"displayId", Wire::integer},
                  {"width", Wire::integer},
                  {"height", Wire::integer},
                  {"refreshRate", Wire::real},
                  {"preferHiDPI", Wire::boolean}}},
        WireCase{"setColorSpace",
                 ignoring<bool>([] { return InputRelay::setDisplayColorSpace("sRGB", 7); }),
                 "setDisplayColorSpace",
                 {{"displayId", Wire::integer}, {"colorSpaceName", Wire::string}}},
        WireCase{"getResolution",
                 ignoring<EncodableMap>([] { return InputRelay::getDisplayResolution(7); }),
                 "getDisplayResolution",
                 {{"displayId", Wire::integer}}},
        WireCase{"getDisplayInfo",
                 ignoring<std::vector<EncodableMap>>([] { return InputRelay::getDisplayInfo(); }),
                 "getDisplayInfo",
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the values that the wire test reduces to kinds: the pan durations differ by finger count,
// 0.8 for three and 0.5 for four, though neither call mentions them.
TEST_F(InputRelayTest, FixedDurationsAndModifiersGoOnTheWire)
{
    ASSERT_FALSE(runVoid(InputRelay::simulateThreeFingerPan(1, 2, 3, 4)));
    ASSERT_FALSE(runVoid(InputRelay::simulateFourFingerPan(1, 2, 3, 4)));
    ASSERT_FALSE(runVoid(InputRelay::simulateKeyPress(53, {"command", "shift"})));
    EXPECT_DOUBLE_EQ(plugin.calls[0].real("duration"), 0.8);
    EXPECT_DOUBLE_EQ(plugin.calls[1].real("duration"), 0.5);
    // Compares the whole list, so the modifiers must arrive complete and in the order given.
    EXPECT_EQ(plugin.calls[2].map().find("modifiers")->variant(),
              EncodableValue(EncodableList{std::string("command"), std::string("shift")}).variant());
}

// A plugin reply and whether a call expecting a boolean should take it.
struct ResultCase {
    const char* name;
    EncodableValue reply;
    bool accepted;
};

void PrintTo(const ResultCase& c, std::ostream* os)
{
    *os << c.name;
}

class BooleanResults : public InputRelayTest, public testing::WithParamInterface<ResultCase> { };

TEST_P(BooleanResults, OnlyABooleanIsAnAnswer)
{
    plugin.answerValue("isRetinaDisplay", GetParam().reply);
    std::optional<bool> result;
    const auto error = run(InputRelay::isRetinaDisplay(1), &result);
    // An error must be absent exactly when the reply is acceptable. A false reply is an ordinary
    // answer and must not be mistaken for a failure.
    EXPECT_EQ(!error.has_value(), GetParam().accepted);
    if (error) {
        EXPECT_EQ(error->kind(), InputRelayError::Kind::WrongResultType);
    }
}

// Nothing is converted: the integer 1 and the string "true" are refused just as null is.
INSTANTIATE_TEST_SUITE_P(Replies, BooleanResults,
                         testing::Values(ResultCase{"true", true, true}, ResultCase{"false", false, true},
                                         ResultCase{"null", EncodableValue(), false},
                                         ResultCase{"integer", int32_t(1), false}, ResultCase{"string", "true", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputRelayTest, ListResultsMustBeListsOfMaps)
{
    // An empty list is a valid result and gives an empty vector, not an error.
    plugin.answerValue("getDisplayInfo", EncodableList{});
    std::optional<std::vector<EncodableMap>> list;
    EXPECT_FALSE(run(InputRelay::getDisplayInfo(), &list));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->empty());

    // One element that is not a map spoils the whole call; the valid first entry is not returned
    // on its own.
    plugin.answerValue("getDisplayInfo", EncodableList{EncodableMap{{"displayId", int32_t(1)}}, int32_t(5)});
    const auto error = run(InputRelay::getDisplayInfo(), &list);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), InputRelayError::Kind::WrongResultType);

    // A double is refused for an integer id even when it has no fractional part.
    plugin.answerValue("getMainDisplayId", 3.0);
    std::optional<int64_t> id;
    EXPECT_TRUE(run(InputRelay::getMainDisplayId(), &id));
    // 5000000000 is above 2147483647, the largest 32-bit signed value, so this passes only if the
    // id stays 64 bits wide from the reply to the caller.
    plugin.answerValue("getMainDisplayId", int64_t(5000000000));
    EXPECT_FALSE(run(InputRelay::getMainDisplayId(), &id));
    EXPECT_EQ(id, 5000000000);
}

TEST_F(InputRelayTest, PlatformErrorsAndMissingMethodsReachTheCallerUnchanged)
{
    // The plugin's code, message and details must all survive the trip, since a caller has nothing
    // else to tell one platform failure from another.
    plugin.answer("click", [](const EncodableValue&) { return MethodResult::error("E_POST", "could not post", 7); });
    auto error = runVoid(InputRelay::click(1, 2));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), InputRelayError::Kind::PlatformError);
    EXPECT_EQ(error->code(), "E_POST");
    EXPECT_EQ(error->message(), "could not post");
    EXPECT_EQ(error->details().toInt(), 7);

    plugin.answer("openAccessibilitySettings", [](const EncodableValue&) { return MethodResult::notImplemented(); });
    error = runVoid(InputRelay::openAccessibilitySettings());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), InputRelayError::Kind::NotImplemented);

    // Once detached, a call still completes and reports its failure through the awaited task, so
    // runVoid sees an ordinary InputRelayError and not a task that never ends.
    InputRelay::attach(nullptr);
    error = runVoid(InputRelay::moveMouse(1, 2));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), InputRelayError::Kind::NotAttached);
}

TEST_F(InputRelayTest, IncomingCallsAreAnsweredEmptyAndOnlyTheNotificationReachesTheCallback)
{
    // From here the direction is reversed: the plugin calls the app, and the app's replies are
    // collected.
    std::vector<MethodResult> replies;
    auto collect = [&](MethodResult r) { replies.push_back(std::move(r)); };
    ASSERT_FALSE(run(InputRelay::startDisplayMonitoring()));  // installs the handler

    plugin.callApp("onDisplayConfigurationChanged", EncodableMap{{"displayId", int32_t(1)}}, collect);
    pair.deliverAll();  // no callback yet: answered and dropped

    std::vector<EncodableMap> received;
    InputRelay::setDisplayConfigurationChangedCallback([&](const EncodableMap& m) { received.push_back(m); });
    plugin.callApp("onDisplayConfigurationChanged", EncodableMap{{"displayId", int32_t(2)}}, collect);
    // An unknown method is answered with success and null like the known one, but its map must not
    // reach the callback.
    plugin.callApp("somethingElse", EncodableMap{{"displayId", int32_t(3)}}, collect);
    pair.deliverAll();

    ASSERT_EQ(replies.size(), 3u);
    for (const auto& r : replies) {
        EXPECT_TRUE(r.isSuccess());
        EXPECT_TRUE(r.value().isNull());
    }
    // Of the ids 1, 2 and 3 only 2 arrives: 1 came before the callback was set and is not
    // replayed, and 3 belonged to another method.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].find("displayId")->toInt(), 2);

    // Removing the callback stops delivery for later notifications, so id 4 leaves the count at
    // one.
    InputRelay::setDisplayConfigurationChangedCallback({});
    plugin.callApp("onDisplayConfigurationChanged", EncodableMap{{"displayId", int32_t(4)}}, collect);
    pair.deliverAll();
    EXPECT_EQ(received.size(), 1u);
}

}  // namespace
