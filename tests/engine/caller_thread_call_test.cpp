// Calls a platform handler lets run on the caller's thread: when they do
// (the platform thread idle, nothing sent before them waiting), when they
// never do, and that order and asynchronous replies hold either way.
#include "engine/method_channel.h"
#include "engine/platform_thread.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tavrix::engine {
namespace {

// Waits are bounded; they wait for a hand-off between threads, not for time to pass.
constexpr int kWaitMs = 5000;

const char* const kChannel = "input_relay";
const char* const kShortMethod = "moveMouse";  // may run on the caller's thread
const char* const kBlockingMethod = "click";   // waits for the test's latch
const char* const kOtherMethod = "getDisplayInfo";
const char* const kUnfilteredChannel = "other";

// Holds a handler until the test opens it.
class Latch {
public:
    void wait()
    {
        std::unique_lock lock(m_mutex);
        m_entered = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    void waitUntilEntered()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_entered; });
    }
    void open()
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_open = false;
};

struct Handled {
    int64_t index;
    QThread* thread;
};

class CallerThreadCallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform.start();
        platform.runBlocking([this] {
            platformChannel.setMethodCallHandler(
                [this](const MethodCall& call, MethodResponder r) {
                    if (call.method == kBlockingMethod)
                        latch->wait();
                    record(*call.arguments.toInt());
                    r.success(call.arguments);
                },
                {kShortMethod});
            // The same short method on a channel without a filter.
            pair.platformMessenger().setMessageHandler(kUnfilteredChannel, [this](ByteBuffer, BinaryReply r) {
                record(-1);
                r({});
            });
        });
        waitUntilIdle();
    }
    void TearDown() override
    {
        latch->open();
        platform.stop();
    }

    void record(int64_t index)
    {
        const std::lock_guard lock(handledMutex);
        handled.push_back({index, QThread::currentThread()});
    }

    // The platform thread leaves the set-up's event a moment after runBlocking returns.
    void waitUntilIdle()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return bool(platform.claimIdle()); }, kWaitMs));
    }
    std::vector<Handled> handledSoFar()
    {
        const std::lock_guard lock(handledMutex);
        return handled;
    }
    void waitForHandled(size_t count)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return handledSoFar().size() >= count; }, kWaitMs));
    }

    PlatformThread platform;
    QObject uiContext;
    ThreadedMessengerPair pair{&uiContext, platform};
    MethodChannel uiChannel{pair.uiMessenger(), kChannel};
    MethodChannel platformChannel{pair.platformMessenger(), kChannel};
    // Replaced only while nothing is queued to the platform thread.
    std::unique_ptr<Latch> latch = std::make_unique<Latch>();
    std::mutex handledMutex;
    std::vector<Handled> handled;
};

TEST_F(CallerThreadCallTest, ShortCallWhileIdleRunsAtOnceOnTheCallerAndRepliesLater)
{
    std::optional<MethodResult> reply;
    QThread* repliedOn = nullptr;
    uiChannel.invokeMethod(kShortMethod, int64_t{7}, [&](MethodResult r) {
        repliedOn = QThread::currentThread();
        reply = std::move(r);
    });
    const std::vector<Handled> atReturn = handledSoFar();
    ASSERT_EQ(atReturn.size(), 1u) << "handled before invokeMethod returned";
    EXPECT_EQ(atReturn[0].thread, QThread::currentThread());
    EXPECT_FALSE(reply.has_value()) << "the reply waits for the caller's loop";

    ASSERT_TRUE(QTest::qWaitFor([&] { return reply.has_value(); }, kWaitMs));
    EXPECT_EQ(repliedOn, QThread::currentThread());
    EXPECT_EQ(reply->value(), EncodableValue(int64_t{7}));
}

TEST_F(CallerThreadCallTest, CallsTheFilterDoesNotAcceptRunOnThePlatformThread)
{
    struct Case {
        const char* channel;
        const char* method;
    };
    const std::vector<Case> cases = {
        {kChannel, kOtherMethod},
        {kChannel, "moveMouseTo"},
        {kChannel, "MoveMouse"},
        {kUnfilteredChannel, kShortMethod},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.channel) + " " + c.method);
        waitUntilIdle();
        const size_t before = handledSoFar().size();
        MethodChannel(pair.uiMessenger(), c.channel).invokeMethod(c.method, int64_t{1});
        waitForHandled(before + 1);
        EXPECT_EQ(handledSoFar().back().thread, platform.thread());
    }
}

TEST_F(CallerThreadCallTest, ShortCallWaitsWhilePlatformThreadRunsOtherWork)
{
    Latch busy;
    platform.post([&] { busy.wait(); });  // not a message: only the platform thread's work stands in the way
    busy.waitUntilEntered();
    uiChannel.invokeMethod(kShortMethod, int64_t{1});
    EXPECT_TRUE(handledSoFar().empty()) << "ran while the platform thread was working";
    busy.open();
    waitForHandled(1);
    EXPECT_EQ(handledSoFar()[0].thread, platform.thread());
}

// Sequences sent back to back: which thread each call must run on, and the
// order must be the send order whatever ran where.
struct Sequence {
    const char* name;
    std::vector<const char*> methods;
    std::vector<bool> onCaller;
};

TEST_F(CallerThreadCallTest, ShortCallsQueueBehindEarlierMessagesAndKeepTheOrder)
{
    const std::vector<Sequence> sequences = {
        {"short calls while idle", {kShortMethod, kShortMethod, kShortMethod}, {true, true, true}},
        {"behind a call still running", {kBlockingMethod, kShortMethod, kShortMethod}, {false, false, false}},
        {"before and behind a running call", {kShortMethod, kBlockingMethod, kShortMethod}, {true, false, false}},
        {"behind a queued other call", {kBlockingMethod, kOtherMethod, kShortMethod}, {false, false, false}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        waitUntilIdle();
        {
            const std::lock_guard lock(handledMutex);
            handled.clear();
        }
        latch = std::make_unique<Latch>();
        std::vector<int64_t> sent;
        for (size_t i = 0; i < sequence.methods.size(); ++i) {
            sent.push_back(static_cast<int64_t>(i));
            uiChannel.invokeMethod(sequence.methods[i], static_cast<int64_t>(i));
        }
        latch->open();
        waitForHandled(sent.size());
        const std::vector<Handled> result = handledSoFar();
        for (size_t i = 0; i < result.size(); ++i) {
            EXPECT_EQ(result[i].index, sent[i]) << "position " << i;
            EXPECT_EQ(result[i].thread == QThread::currentThread(), sequence.onCaller[i]) << "position " << i;
        }
    }
}

TEST_F(CallerThreadCallTest, ManyMixedCallsKeepTheSendOrder)
{
    // Short calls race the platform thread's handling of the others: each
    // either runs at once or queues, never ahead of what was sent before it.
    // Bursts start on an idle thread, so both happen.
    constexpr int kCalls = 2000;
    constexpr int kBurst = 25;
    int replies = 0;
    for (int i = 0; i < kCalls; ++i) {
        if (i % kBurst == 0) {
            waitForHandled(static_cast<size_t>(i));
            waitUntilIdle();
        }
        uiChannel.invokeMethod(i % 3 == 1 ? kOtherMethod : kShortMethod, int64_t{i}, [&](MethodResult) { ++replies; });
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return replies == kCalls; }, kWaitMs));
    const std::vector<Handled> result = handledSoFar();
    ASSERT_EQ(result.size(), size_t{kCalls});
    int onCaller = 0;
    for (int i = 0; i < kCalls; ++i) {
        ASSERT_EQ(result[i].index, i);
        onCaller += result[i].thread == QThread::currentThread();
    }
    EXPECT_GT(onCaller, 0) << "no call ran on the caller's thread";
}

TEST_F(CallerThreadCallTest, HandlerChangeQueuedFromTheCallerTakesEffectFirst)
{
    std::optional<ByteBuffer> reply;
    // Queued to the platform thread; the short call sent next must see it.
    pair.platformMessenger().setMessageHandlerWithCallerThreadFilter(
        kChannel, [](ByteBuffer, BinaryReply r) { r(ByteBuffer{0x2a}); }, [](const ByteBuffer&) { return true; });
    pair.uiMessenger().send(kChannel, StandardMethodCodec::instance().encodeMethodCall({kShortMethod, int64_t{1}}),
                            [&](ByteBuffer r) { reply = std::move(r); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply.has_value(); }, kWaitMs));
    EXPECT_EQ(*reply, ByteBuffer{0x2a});
    EXPECT_TRUE(handledSoFar().empty()) << "the replaced handler ran";
}

TEST(CallerThreadCall, PairOnContextsAlwaysQueues)
{
    PlatformThread platform;
    platform.start();
    QObject uiContext;
    ThreadedMessengerPair pair{&uiContext, platform.context()};
    MethodChannel uiChannel{pair.uiMessenger(), kChannel};
    MethodChannel platformChannel{pair.platformMessenger(), kChannel};
    std::atomic<QThread*> handledOn = nullptr;
    platform.runBlocking([&] {
        platformChannel.setMethodCallHandler(
            [&](const MethodCall&, MethodResponder r) {
                handledOn = QThread::currentThread();
                r.success();
            },
            {kShortMethod});
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(platform.claimIdle()); }, kWaitMs));
    uiChannel.invokeMethod(kShortMethod, int64_t{1});
    ASSERT_TRUE(QTest::qWaitFor([&] { return handledOn.load() != nullptr; }, kWaitMs));
    EXPECT_EQ(handledOn.load(), platform.thread());
    platform.stop();
}

TEST(CallerThreadCall, IdleIsClaimedOnlyFromAnotherThreadOfARunningPlatformThread)
{
    PlatformThread platform;
    EXPECT_FALSE(platform.claimIdle()) << "before start";
    platform.start();
    platform.runBlocking([&] { EXPECT_FALSE(platform.claimIdle()) << "on the platform thread itself"; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(platform.claimIdle()); }, kWaitMs));
    platform.stop();
    EXPECT_FALSE(platform.claimIdle()) << "after stop";
}

}  // namespace
}  // namespace tavrix::engine
