#include "App/core/scheduler.h"
#include "tests/support/virtual_scheduler.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace tavrix;

TEST(VirtualScheduler, RunsTimersAtTheirOwnTimeInStartOrder)
{
    VirtualScheduler s;
    using Run = std::pair<int64_t, int>;
    std::vector<Run> ran;
    s.singleShot(200, [&] { ran.push_back({s.nowMs(), 2}); });
    s.singleShot(100, [&] { ran.push_back({s.nowMs(), 1}); });
    s.singleShot(200, [&] { ran.push_back({s.nowMs(), 3}); });

    s.advance(199);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0], Run(100, 1));
    s.advance(1);
    ASSERT_EQ(ran.size(), 3u);
    EXPECT_EQ(ran[1], Run(200, 2));
    EXPECT_EQ(ran[2], Run(200, 3));
    EXPECT_EQ(s.nowMs(), 200);
}

TEST(VirtualScheduler, TimersStartedByTimersRunWithinTheSameAdvance)
{
    VirtualScheduler s;
    std::vector<int64_t> at;
    s.singleShot(10, [&] {
        at.push_back(s.nowMs());
        s.singleShot(10, [&] { at.push_back(s.nowMs()); });
    });
    s.advance(25);
    EXPECT_EQ(at, (std::vector<int64_t>{10, 20}));
}

TEST(VirtualScheduler, NextDueIsTheEarliestPendingTimer)
{
    VirtualScheduler s;
    EXPECT_EQ(s.nextDueMs(), std::nullopt);
    const TimerId late = s.singleShot(3000, [] {});
    s.singleShot(1000, [] {});
    EXPECT_EQ(s.nextDueMs(), 1000);
    s.advance(1000);
    EXPECT_EQ(s.nextDueMs(), 3000);
    s.cancel(late);
    EXPECT_EQ(s.nextDueMs(), std::nullopt);
}

TEST(VirtualScheduler, CancelledAndSelfCancellingTimersStop)
{
    VirtualScheduler s;
    int a = 0, b = 0;
    TimerId ida = s.singleShot(50, [&] { ++a; });
    TimerId idb = 0;
    idb = s.periodic(10, [&] {
        if (++b == 3)
            s.cancel(idb);
    });
    s.cancel(ida);
    EXPECT_FALSE(s.isActive(ida));
    s.advance(1000);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(s.pendingCount(), 0u);
}

TEST(VirtualScheduler, TimerHandleCancelsOnDestruction)
{
    VirtualScheduler s;
    int fired = 0;
    {
        Timer t(s, s.singleShot(5, [&] { ++fired; }));
        EXPECT_TRUE(t.isActive());
    }
    s.advance(10);
    EXPECT_EQ(fired, 0);
}

TEST(VirtualScheduler, PeriodicThreeSecondTimerForAnHourIsFast)
{
    VirtualScheduler s;
    int ticks = 0;
    std::vector<int64_t> firstTicks;
    s.periodic(3000, [&] {
        if (firstTicks.size() < 2)
            firstTicks.push_back(s.nowMs());
        ++ticks;
    });
    const auto start = std::chrono::steady_clock::now();
    s.advance(3600 * 1000);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(ticks, 1200);
    EXPECT_EQ(firstTicks, (std::vector<int64_t>{3000, 6000}));
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 500);
}

namespace {
QCoro::Task<int> waitAndAdd(Scheduler& s, int a, int b, std::vector<int64_t>& stamps)
{
    co_await s.delay(150);
    stamps.push_back(s.nowMs());
    co_await s.delay(50);
    stamps.push_back(s.nowMs());
    co_return a + b;
}
}  // namespace

TEST(VirtualScheduler, CoroutineDelaysResumeInVirtualTime)
{
    VirtualScheduler s;
    std::vector<int64_t> stamps;
    std::optional<int> result;
    auto task = waitAndAdd(s, 2, 3, stamps);
    task.then([&](int v) { result = v; });
    s.advance(149);
    EXPECT_TRUE(stamps.empty());
    s.advance(1);
    EXPECT_EQ(stamps, (std::vector<int64_t>{150}));
    EXPECT_FALSE(result);
    s.advance(50);
    EXPECT_EQ(stamps, (std::vector<int64_t>{150, 200}));
    EXPECT_EQ(result, 5);
}

// The Qt-loop scheduler: what runs and how often, not how fast.
TEST(QtScheduler, SingleShotPeriodicAndCancelOnTheRealLoop)
{
    QtScheduler s;
    int once = 0, cancelled = 0, periodicTicks = 0;
    s.singleShot(0, [&] { ++once; });
    const TimerId dropped = s.singleShot(1, [&] { ++cancelled; });
    s.cancel(dropped);
    TimerId tick = 0;
    tick = s.periodic(1, [&] {
        if (++periodicTicks == 3)
            s.cancel(tick);
    });
    EXPECT_TRUE(s.isActive(tick));
    EXPECT_FALSE(s.isActive(dropped));

    QElapsedTimer guard;
    guard.start();
    while ((periodicTicks < 3 || once < 1) && guard.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::processEvents();  // a cancelled timer must not fire late

    EXPECT_EQ(once, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(periodicTicks, 3);
    EXPECT_FALSE(s.isActive(tick));
}
