/*
 * Work is handed between the test's own thread, which plays the UI side, and a separate platform
 * thread with its own event loop. The first tests check that thread alone: start() must come
 * before runBlocking(), post() returns without waiting, and stop() joins. The rest connect two
 * method channels across the threads and check on which thread handlers, replies and coroutines
 * run. The UI side receives messages only while the test thread processes events, which qWaitFor
 * does.
 */
#include "engine/method_channel.h"
#include "engine/platform_thread.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

namespace tavrix::engine {
namespace {

// Waits are bounded; they wait for a hand-off between threads, not for time to pass.
constexpr int kWaitMs = 5000;

TEST(PlatformThread, RunsPostedWorkOnItsOwnThread)
{
    PlatformThread platform;
    // The context object already belongs to the platform thread before start(), so work addressed
    // to it runs there and not on the thread that created it.
    EXPECT_EQ(platform.context()->thread(), platform.thread());
    platform.start();
    // Atomic because the test thread polls it while the platform thread writes it.
    std::atomic<QThread*> ranOn = nullptr;
    platform.post([&] { ranOn = QThread::currentThread(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ranOn.load() != nullptr; }, kWaitMs));
    EXPECT_EQ(ranOn.load(), platform.thread());
    EXPECT_NE(ranOn.load(), QThread::currentThread());
}

TEST(PlatformThread, RunBlockingWaitsAndPassesExceptionsBack)
{
    PlatformThread platform;
    platform.start();
    // A plain pointer is enough here: runBlocking returns only after the work has finished, so the
    // write comes before the read.
    QThread* ranOn = nullptr;
    platform.runBlocking([&] { ranOn = QThread::currentThread(); });
    EXPECT_EQ(ranOn, platform.thread());
    EXPECT_THROW(platform.runBlocking([] { throw std::runtime_error("failed set-up"); }), std::runtime_error);

    // Nested use from the platform thread runs at once instead of deadlocking.
    int nested = 0;
    // The inner call is made on the very thread it would otherwise wait for, so queueing it and
    // blocking would never end.
    platform.runBlocking([&] { platform.runBlocking([&] { nested = 1; }); });
    EXPECT_EQ(nested, 1);
}

TEST(PlatformThread, RunBlockingBeforeStartIsRefused)
{
    PlatformThread platform;
    bool ran = false;
    // With no loop running, nothing would carry out the work and the wait would have no end, so
    // the call throws instead. The flag shows that the work was not run on the calling thread
    // either.
    EXPECT_THROW(platform.runBlocking([&] { ran = true; }), std::logic_error);
    EXPECT_FALSE(ran);
}

TEST(PlatformThread, ThrowingWorkDoesNotStopTheLoop)
{
    PlatformThread platform;
    platform.start();
    // Nobody waits for posted work, so its exception has no caller to go back to. The runBlocking
    // call below can finish with its flag set only if the loop is still alive.
    platform.post([] { throw std::runtime_error("posted failure"); });
    bool ranAfter = false;
    platform.runBlocking([&] { ranAfter = true; });
    EXPECT_TRUE(ranAfter);
}

TEST(PlatformThread, StopJoinsTheThread)
{
    PlatformThread platform;
    platform.start();
    // A finished blocking call proves that the loop was really running, so stop() is tested on an
    // active thread and not on one that is still starting.
    platform.runBlocking([] {});
    platform.stop();
    EXPECT_TRUE(platform.thread()->isFinished());
    platform.stop();  // a second stop is harmless
}

// Member order matters: the pair needs the platform's context and the channels need the pair's
// messengers. TearDown stops the thread before the members are destroyed, so platform work is no
// longer running while the channels and the pair go away.
class ThreadedMessengerTest : public ::testing::Test {
protected:
    void SetUp() override { platform.start(); }
    void TearDown() override { platform.stop(); }

    // Installs the platform side's handler the way plugins do: on the platform thread.
    void onPlatform(std::function<void()> fn) { platform.runBlocking(std::move(fn)); }

    PlatformThread platform;
    QObject uiContext;
    ThreadedMessengerPair pair{&uiContext, platform.context()};
    MethodChannel uiChannel{pair.uiMessenger(), "input_relay"};
    MethodChannel platformChannel{pair.platformMessenger(), "input_relay"};
};

TEST_F(ThreadedMessengerTest, CallRunsOnPlatformThreadAndReplyOnUiThread)
{
    QThread* handledOn = nullptr;
    // The handler writes this plain pointer on the platform thread. The test reads it only after
    // the reply has come back, and that hand-off orders the write before the read.
    onPlatform([&] {
        platformChannel.setMethodCallHandler([&](const MethodCall& call, MethodResponder r) {
            handledOn = QThread::currentThread();
            r.success(EncodableMap{{"method", call.method}});
        });
    });
    std::optional<MethodResult> result;
    QThread* repliedOn = nullptr;
    uiChannel.invokeMethod("getMainDisplayId", {}, [&](MethodResult r) {
        repliedOn = QThread::currentThread();
        result = std::move(r);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kWaitMs));
    EXPECT_EQ(handledOn, platform.thread());
    // The callback runs on the thread that made the call, not on the one that answered it, so UI
    // code can use the result without locking.
    EXPECT_EQ(repliedOn, QThread::currentThread());
    ASSERT_TRUE(result->isSuccess());
    EXPECT_EQ(result->value(), EncodableValue(EncodableMap{{"method", "getMainDisplayId"}}));
}

TEST_F(ThreadedMessengerTest, PlatformCallbackRunsOnUiThread)
{
    std::optional<MethodCall> received;
    QThread* handledOn = nullptr;
    // Handler and polling both run on the test thread, so received needs no atomic. The responder
    // is dropped, which is fine because the caller passed no callback.
    uiChannel.setMethodCallHandler([&](const MethodCall& call, MethodResponder) {
        handledOn = QThread::currentThread();
        received = call;
    });
    const EncodableMap arguments{{"allDisplays", EncodableList{EncodableMap{{"id", 1}}}}};
    // The call is posted so that it starts on the platform thread. The lambda refers to the local
    // arguments, which stay alive while the test waits below.
    platform.post([&] { platformChannel.invokeMethod("onDisplayConfigurationChanged", arguments); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.has_value(); }, kWaitMs));
    EXPECT_EQ(handledOn, QThread::currentThread());
    EXPECT_EQ(received->method, "onDisplayConfigurationChanged");
    EXPECT_EQ(received->arguments, EncodableValue(arguments));
}

TEST_F(ThreadedMessengerTest, PlatformCallIsAnsweredBackOnPlatformThread)
{
    uiChannel.setMethodCallHandler([](const MethodCall& call, MethodResponder r) { r.success(call.method); });
    // This flag is what the test thread polls, and it is set last. Once it reads true, the writes
    // to repliedOn and result are visible as well, so neither has to be atomic.
    std::atomic<bool> done = false;
    QThread* repliedOn = nullptr;
    std::optional<MethodResult> result;
    platform.post([&] {
        platformChannel.invokeMethod("showWindow", {}, [&](MethodResult r) {
            repliedOn = QThread::currentThread();
            result = std::move(r);
            done = true;
        });
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.load(); }, kWaitMs));
    EXPECT_EQ(repliedOn, platform.thread());
    EXPECT_EQ(result->value(), EncodableValue("showWindow"));
}

TEST_F(ThreadedMessengerTest, MissingHandlerRepliesNotImplemented)
{
    std::optional<MethodResult> result;
    // No handler is installed on the platform side, so the not-implemented answer has to cross
    // back to the UI thread like any other reply.
    uiChannel.invokeMethod("moveMouse", EncodableMap{{"x", 1.0}, {"y", 2.0}}, [&](MethodResult r) { result = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kWaitMs));
    EXPECT_TRUE(result->isNotImplemented());
}

TEST_F(ThreadedMessengerTest, ManyCallsArriveAndAreAnsweredInSendOrder)
{
    std::vector<int64_t> handled;  // touched only on the platform thread until all replies are in
    onPlatform([&] {
        platformChannel.setMethodCallHandler([&](const MethodCall& call, MethodResponder r) {
            handled.push_back(*call.arguments.toInt());
            r.success(call.arguments);
        });
    });
    constexpr int kCalls = 500;
    std::vector<int64_t> replies;
    for (int i = 0; i < kCalls; ++i) {
        // Of the 500 calls, the 250 even ones expect a reply and the 250 odd ones do not. Mixing
        // them shows that calls without a callback neither overtake the others nor shift replies
        // to the wrong call.
        if (i % 2)
            uiChannel.invokeMethod("moveMouse", i);  // fire and forget, interleaved
        else
            uiChannel.invokeMethod("moveMouse", i, [&](MethodResult r) { replies.push_back(*r.value().toInt()); });
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return replies.size() == kCalls / 2; }, kWaitMs));
    std::vector<int64_t> all, even;
    for (int i = 0; i < kCalls; ++i) {
        all.push_back(i);
        if (i % 2 == 0)
            even.push_back(i);
    }
    // The last awaited reply belongs to call 498, but call 499 has no reply to wait for. Blocking
    // work queued behind it returns only after it was handled, and from then on the test thread
    // can read handled.
    platform.runBlocking([] {});  // the last fire-and-forget call has been handled
    EXPECT_EQ(handled, all);
    EXPECT_EQ(replies, even);
}

TEST_F(ThreadedMessengerTest, HandlerSetFromUiThreadTakesEffectBeforeLaterMessages)
{
    // The handler is set from the UI thread without onPlatform. It must still be in place when the
    // message sent right after it is dispatched, or the reply would be empty.
    pair.platformMessenger().setMessageHandler("raw", [](ByteBuffer message, BinaryReply reply) { reply(message); });
    std::optional<ByteBuffer> reply;
    pair.uiMessenger().send("raw", ByteBuffer{42}, [&](ByteBuffer r) { reply = std::move(r); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply.has_value(); }, kWaitMs));
    EXPECT_EQ(*reply, ByteBuffer{42});
}

// Records the thread on which the coroutine continues. out is written last because the test polls
// it, so resumedOn is already set when the wait ends. Both references must outlive the coroutine.
QCoro::Task<> awaitOnThread(QCoro::Task<MethodResult> task, std::optional<MethodResult>& out, QThread*& resumedOn)
{
    MethodResult result = co_await std::move(task);
    resumedOn = QThread::currentThread();
    out = std::move(result);
}

TEST_F(ThreadedMessengerTest, AwaitedCallResumesOnUiThread)
{
    onPlatform(
        [&] { platformChannel.setMethodCallHandler([](const MethodCall&, MethodResponder r) { r.success(true); }); });
    std::optional<MethodResult> result;
    QThread* resumedOn = nullptr;
    // The returned task is discarded; the coroutine stays suspended until the reply arrives and is
    // resumed by the event processing in qWaitFor.
    awaitOnThread(uiChannel.call("checkAccessibilityPermission"), result, resumedOn);
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kWaitMs));
    EXPECT_EQ(resumedOn, QThread::currentThread());
    EXPECT_EQ(result->value(), EncodableValue(true));
}

}  // namespace
}  // namespace tavrix::engine
