// The plugin on a platform thread, called across the threaded messenger pair
// as the application calls it: a pointer move runs on the caller's thread
// while the platform thread is idle; calls that pause never do.
#include "engine/method_channel.h"
#include "engine/platform_thread.h"
#include "engine/plugin_registrar.h"
#include "input_relay/input_relay_plugin.h"
#include "input_relay/platform/backends.h"
#include "input_relay/platform/event_poster.h"

#include <QTest>

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <vector>

namespace tavrix::test {
namespace {

using platform::EventType;

constexpr int kWaitMs = 5000;

// What reached the platform's poster, and on which thread.
class ThreadNotingPoster : public platform::EventPoster {
public:
    struct Posted {
        EventType type;
        QThread* thread;
    };

    bool post(const platform::InputEvent& event) override
    {
        const std::lock_guard lock(m_mutex);
        m_posted.push_back({event.type, QThread::currentThread()});
        return true;
    }
    QPointF currentPointerLocation() override { return {}; }

    std::vector<Posted> posted()
    {
        const std::lock_guard lock(m_mutex);
        return m_posted;
    }

private:
    std::mutex m_mutex;
    std::vector<Posted> m_posted;
};

class CallerThreadPluginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        thread.start();
        thread.runBlocking([this] {
            auto simulated = platform::createSimPlatform();
            auto noting = std::make_unique<ThreadNotingPoster>();
            poster = noting.get();
            simulated->events = std::move(noting);
            registry = std::make_unique<engine::PluginRegistry>(pair.platformMessenger());
            input_relay::InputRelayPlugin::registerWith(registry->registrarForPlugin(input_relay::kPluginKey),
                                                        std::move(simulated));
        });
    }
    void TearDown() override
    {
        thread.runBlocking([this] { registry.reset(); });
        thread.stop();
    }

    void waitUntilIdle()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return bool(thread.claimIdle()); }, kWaitMs));
    }
    void waitForPosted(size_t count)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return poster->posted().size() >= count; }, kWaitMs));
    }

    engine::PlatformThread thread;
    QObject uiContext;
    engine::ThreadedMessengerPair pair{&uiContext, thread};
    engine::MethodChannel channel{pair.uiMessenger(), input_relay::kChannelName};
    std::unique_ptr<engine::PluginRegistry> registry;
    ThreadNotingPoster* poster = nullptr;
};

const engine::EncodableValue kPoint = engine::EncodableMap{{"x", 10.0}, {"y", 20.0}};

TEST_F(CallerThreadPluginTest, PointerMoveRunsOnTheCallerAndItsReplyComesLater)
{
    waitUntilIdle();
    std::optional<engine::MethodResult> reply;
    channel.invokeMethod("moveMouse", kPoint, [&](engine::MethodResult r) { reply = std::move(r); });
    const auto posted = poster->posted();
    ASSERT_EQ(posted.size(), 1u) << "posted before invokeMethod returned";
    EXPECT_EQ(posted[0].type, EventType::mouseMoved);
    EXPECT_EQ(posted[0].thread, QThread::currentThread());
    EXPECT_FALSE(reply.has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply.has_value(); }, kWaitMs));
    EXPECT_TRUE(reply->isSuccess());
}

TEST_F(CallerThreadPluginTest, CallsThatPauseRunOnThePlatformThreadAndMovesNeverOvertakeThem)
{
    waitUntilIdle();
    channel.invokeMethod("doubleClick", kPoint);
    channel.invokeMethod("moveMouse", kPoint);
    waitForPosted(5);
    const auto posted = poster->posted();
    const std::vector<EventType> expected = {EventType::leftMouseDown, EventType::leftMouseUp, EventType::leftMouseDown,
                                             EventType::leftMouseUp, EventType::mouseMoved};
    ASSERT_EQ(posted.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(posted[i].type, expected[i]) << i;
    // The move may run anywhere once the double click is done; the double click only there.
    for (size_t i = 0; i + 1 < expected.size(); ++i)
        EXPECT_EQ(posted[i].thread, thread.thread()) << i;
}

}  // namespace
}  // namespace tavrix::test
