/*
 * Two method channels with the same name sit on the two ends of a local messenger pair, so a call
 * is encoded, queued, decoded, handled and answered without a real engine. Nothing moves until
 * deliverAll() runs, which lets a test check the state before and after delivery. The responder
 * passed to a handler stands for one answer: using it, moving it or dropping it decides what the
 * caller receives. Raw messages sent beside the channels cover bytes that the codec cannot decode,
 * and the coroutine tests await call() instead of passing a callback.
 */
#include "engine/local_messenger.h"
#include "engine/method_channel.h"

#include "warning_capture.h"

#include <gtest/gtest.h>

#include <optional>

namespace tavrix::engine {
namespace {

// QCoro tasks start running at once, so this runs up to the co_await before it returns, and
// callers may discard the returned task. The awaited task is taken by value and lives in the
// coroutine frame, but out is a reference and must outlive the wait.
QCoro::Task<> awaitInto(QCoro::Task<MethodResult> task, std::optional<MethodResult>& out)
{
    out = co_await std::move(task);
}

// The channels are built from the pair's messengers, so pair has to be declared first: it is
// constructed before them and destroyed after them.
class MethodChannelTest : public ::testing::Test {
protected:
    // Sends one call, runs the queue until it is empty, and returns the result, or an empty
    // optional if no reply came. The callback refers to locals of this function, so this suits
    // handlers that answer or drop the call during delivery. Tests that hold a responder for later
    // call invokeMethod themselves.
    std::optional<MethodResult> invokeAndDeliver(const std::string& method, EncodableValue arguments = {})
    {
        std::optional<MethodResult> result;
        int replies = 0;
        client.invokeMethod(method, std::move(arguments), [&](MethodResult r) {
            ++replies;
            result = std::move(r);
        });
        pair.deliverAll();
        // At most one reply is allowed; whether one must arrive is left to the calling test.
        EXPECT_LE(replies, 1);
        return result;
    }

    LocalMessengerPair pair;
    MethodChannel client{pair.first(), "input_relay"};
    MethodChannel server{pair.second(), "input_relay"};
};

TEST_F(MethodChannelTest, CallReachesHandlerAndReplyArrivesOnlyWhenDelivered)
{
    std::optional<MethodCall> received;
    server.setMethodCallHandler([&](const MethodCall& call, MethodResponder responder) {
        received = call;
        responder.success(EncodableMap{{"x", 1.5}, {"y", 2.5}});
    });

    std::optional<MethodResult> result;
    // 4294967295 is 2^32 - 1, too large for a signed 32-bit integer, so the display id has to
    // survive the round trip as a 64-bit value.
    client.invokeMethod("getCurrentMousePosition", EncodableMap{{"displayId", int64_t{4294967295LL}}},
                        [&](MethodResult r) { result = std::move(r); });
    // Sending only queues the call: the handler has not run and exactly one message is waiting.
    EXPECT_FALSE(received.has_value());
    EXPECT_EQ(pair.pendingCount(), 1u);

    pair.deliverAll();
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->method, "getCurrentMousePosition");
    EXPECT_EQ(received->arguments, EncodableValue(EncodableMap{{"displayId", int64_t{4294967295LL}}}));
    ASSERT_TRUE(result.has_value());
    ASSERT_TRUE(result->isSuccess());
    EXPECT_EQ(result->value(), EncodableValue(EncodableMap{{"x", 1.5}, {"y", 2.5}}));
}

TEST_F(MethodChannelTest, ErrorReplyKeepsCodeMessageAndDetails)
{
    server.setMethodCallHandler([](const MethodCall&, MethodResponder responder) {
        responder.error("INVALID_ARGUMENT", "Invalid language code", EncodableList{1, "a"});
    });
    auto result = invokeAndDeliver("updateMenuLanguage", "xx");
    // The optional is tested before result-> is used, so a missing reply fails the test instead of
    // dereferencing an empty optional.
    ASSERT_TRUE(result && result->isError());
    EXPECT_EQ(result->error().code, "INVALID_ARGUMENT");
    EXPECT_EQ(result->error().message, "Invalid language code");
    EXPECT_EQ(result->error().details, EncodableValue(EncodableList{1, "a"}));
}

// One way of leaving a call without a real answer. setUp prepares the server channel before the
// call is made, and name becomes the suffix of the generated test name.
struct UnansweredCase {
    const char* name;
    std::function<void(MethodChannel& server)> setUp;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const UnansweredCase& c, std::ostream* os)
{
    *os << c.name;
}

class UnansweredCall : public MethodChannelTest, public ::testing::WithParamInterface<UnansweredCase> { };

// The caller must not be able to tell these cases apart: each has to end in a not-implemented
// reply, never in silence.
TEST_P(UnansweredCall, RepliesNotImplemented)
{
    GetParam().setUp(server);
    auto result = invokeAndDeliver("moveMouse", EncodableMap{{"x", 1.0}, {"y", 2.0}});
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->isNotImplemented());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnansweredCall,
    ::testing::Values(UnansweredCase{"no_handler", [](MethodChannel&) {}},
                      UnansweredCase{"handler_removed",
                                     [](MethodChannel& server) {
                                         server.setMethodCallHandler(
                                             [](const MethodCall&, MethodResponder r) { r.success(); });
                                         // A working handler is installed first, so a success
                                         // result would show that the empty handler failed to
                                         // remove it.
                                         server.setMethodCallHandler({});
                                     }},
                      UnansweredCase{"responder_dropped",
                                     [](MethodChannel& server) {
                                         server.setMethodCallHandler([](const MethodCall&, MethodResponder) {});
                                     }},
                      UnansweredCase{"explicit_not_implemented",
                                     [](MethodChannel& server) {
                                         server.setMethodCallHandler(
                                             [](const MethodCall&, MethodResponder r) { r.notImplemented(); });
                                     }},
                      UnansweredCase{"handler_throws",
                                     [](MethodChannel& server) {
                                         server.setMethodCallHandler([](const MethodCall&, MethodResponder) {
                                             // The exception must stay inside delivery, since one
                                             // that escaped deliverAll() would fail the test. The
                                             // caller still gets its not-implemented reply.
                                             throw std::runtime_error("boom");
                                         });
                                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MethodChannelTest, SecondAnswerIsIgnoredWithAWarning)
{
    server.setMethodCallHandler([](const MethodCall&, MethodResponder responder) {
        // The first answer wins: the caller sees 1, and the late error only adds a warning. The
        // reply count in invokeAndDeliver also checks that no second reply arrives.
        responder.success(1);
        responder.error("LATE");
    });
    test::WarningCapture warnings;
    auto result = invokeAndDeliver("isRetinaDisplay");
    ASSERT_TRUE(result && result->isSuccess());
    EXPECT_EQ(result->value(), EncodableValue(1));
    ASSERT_EQ(warnings.warnings().size(), 1u);
    EXPECT_NE(warnings.warnings()[0].find("more than once"), std::string::npos);
}

TEST_F(MethodChannelTest, MovedResponderAnswersLaterAndReplacedOneRepliesNotImplemented)
{
    // Keeping responders beyond the handler leaves both calls open, so running the queue yields no
    // results yet.
    std::vector<MethodResponder> held;
    server.setMethodCallHandler(
        [&](const MethodCall&, MethodResponder responder) { held.push_back(std::move(responder)); });
    std::vector<MethodResult> results;
    for (const char* method : {"first", "second"})
        client.invokeMethod(method, {}, [&](MethodResult r) { results.push_back(std::move(r)); });
    pair.deliverAll();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_TRUE(results.empty());

    // Assigning over held[0] gives up the responder of "first", which answers that call as not
    // implemented. held[0] now answers "second", and held[1] is left moved-from.
    held[0] = std::move(held[1]);  // the first call loses its responder
    pair.deliverAll();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].isNotImplemented());

    held[0].success("done");
    // Clearing destroys one used and one moved-from responder. The total must stay at two results,
    // one for each call.
    held.clear();  // the moved-from responder must not answer again
    pair.deliverAll();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].value(), EncodableValue("done"));
}

TEST_F(MethodChannelTest, UndecodableCallGetsNotImplementedAndNeverReachesHandler)
{
    bool handled = false;
    server.setMethodCallHandler([&](const MethodCall&, MethodResponder r) {
        handled = true;
        r.success();
    });
    std::optional<ByteBuffer> reply;
    // The bytes announce a string of five characters (07 05) but supply only one (61). They go
    // through the messenger directly, because the client channel would encode a well-formed call.
    pair.first().send("input_relay", ByteBuffer{0x07, 0x05, 0x61}, [&](ByteBuffer bytes) { reply = std::move(bytes); });
    pair.deliverAll();
    EXPECT_FALSE(handled);
    ASSERT_TRUE(reply.has_value());
    const MethodResult result = StandardMethodCodec::instance().decodeResult(*reply);
    EXPECT_FALSE(result.isError());
    EXPECT_TRUE(result.isNotImplemented());
}

TEST_F(MethodChannelTest, UndecodableReplyBecomesDecodeError)
{
    // This handler sits on the messenger itself, under the channel's name, so it can return a byte
    // that is neither the success envelope (00) nor the error envelope (01). The caller gets an
    // error result rather than an exception.
    pair.second().setMessageHandler("input_relay", [](ByteBuffer, BinaryReply reply) { reply(ByteBuffer{0x05}); });
    auto result = invokeAndDeliver("getMainDisplayId");
    ASSERT_TRUE(result && result->isError());
    EXPECT_EQ(result->error().code, "DECODE_ERROR");
}

TEST_F(MethodChannelTest, FireAndForgetReachesHandler)
{
    std::optional<MethodCall> received;
    // The roles are swapped here: the second end calls and the first end handles. The handler
    // still answers although no callback was given, and that must leave nothing in the queue.
    client.setMethodCallHandler([&](const MethodCall& call, MethodResponder r) {
        received = call;
        r.success();
    });
    server.invokeMethod("onDisplayConfigurationChanged", EncodableMap{{"allDisplays", EncodableList{}}});
    pair.deliverAll();
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->method, "onDisplayConfigurationChanged");
    EXPECT_EQ(pair.pendingCount(), 0u);
}

TEST_F(MethodChannelTest, AwaitedCallResumesWhenTheReplyIsDelivered)
{
    server.setMethodCallHandler([](const MethodCall& call, MethodResponder r) { r.success(call.arguments); });
    std::optional<MethodResult> result;
    // The coroutine suspends inside this statement, so result is still empty on the next line and
    // is filled only during deliverAll().
    awaitInto(client.call("echo", 42), result);
    EXPECT_FALSE(result.has_value());
    pair.deliverAll();
    ASSERT_TRUE(result && result->isSuccess());
    EXPECT_EQ(result->value(), EncodableValue(42));
}

TEST_F(MethodChannelTest, AwaitedCallResumesWithNotImplementedWhenTheReplyIsDropped)
{
    std::optional<MethodResponder> held;
    server.setMethodCallHandler([&](const MethodCall&, MethodResponder r) { held = std::move(r); });
    std::optional<MethodResult> result;
    awaitInto(client.call("drag"), result);
    pair.deliverAll();
    // Delivery alone does not resume the coroutine while the responder is held. Destroying the
    // responder queues the reply, and a second deliverAll() is needed to bring it back.
    EXPECT_FALSE(result.has_value());
    held.reset();
    pair.deliverAll();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->isNotImplemented());
}

// Answers every message before send() returns.
class ImmediateMessenger : public BinaryMessenger {
public:
    void send(const std::string&, ByteBuffer, BinaryReply onReply) override
    {
        // The callback may be empty when the sender wants no answer, so it is checked before use.
        // The message itself is ignored.
        if (onReply)
            onReply(StandardMethodCodec::instance().encodeResult(MethodResult::success("now")));
    }
    void setMessageHandler(const std::string&, BinaryMessageHandler) override { }
};

TEST(MethodChannel, AwaitedCallCompletesAtOnceWhenTheReplyComesDuringSend)
{
    ImmediateMessenger messenger;
    MethodChannel channel(messenger, "c");
    std::optional<MethodResult> result;
    // The reply is already there before the caller can suspend on it. If the awaiting side
    // registered only for later replies, the result would stay empty, as no further event follows.
    awaitInto(channel.call("m"), result);
    ASSERT_TRUE(result && result->isSuccess());
    EXPECT_EQ(result->value(), EncodableValue("now"));
}

}  // namespace
}  // namespace tavrix::engine
