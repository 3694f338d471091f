// Finding, connecting, losing and finding again the monitor's touch interface.

#include "App/touch/system_display_refresher.h"
#include "tests/touch/touch_rig.h"
#include "tests/support/virtual_scheduler.h"

#include <gtest/gtest.h>

using namespace tavrix;
using namespace tavrix::test;

namespace {

// Stands in for the system display controller. It notes the virtual time of each refresh and
// finishes at once, so a test can check when a reload was asked for and not only that it happened.
// It holds the clock by reference, so the clock has to outlive it.
class RecordingRefresher : public SystemDisplayRefresher {
public:
    explicit RecordingRefresher(VirtualScheduler& clock) : m_clock(clock) { }
    QCoro::Task<void> refreshDisplayInfo() override
    {
        refreshedAt.push_back(m_clock.nowMs());
        co_return;
    }
    std::vector<int64_t> refreshedAt;

private:
    VirtualScheduler& m_clock;
};

class Connection : public testing::Test {
protected:
    TouchRig rig;

    // Counts opens by path only. Opens by vendor and product id are recorded apart, in
    // openByIdsCalls.
    int opens() const { return int(rig.hid.openPathCalls.size()); }
    // Handles given out less handles closed: 0 means that nothing is left open, 1 that a single
    // connection is live.
    int openHandles() const { return int(rig.hid.handedOut.size() - rig.hid.closedHandles.size()); }
};

TEST_F(Connection, StartUpWithTheMonitorConnectsWithoutToastOrScan)
{
    rig.addTouchInterface();
    rig.start();
    EXPECT_TRUE(rig.controller->isConnected());
    EXPECT_EQ(rig.controller->connectionStatus(), QStringLiteral("设备连接成功"));
    EXPECT_FALSE(rig.controller->isScanning());
    EXPECT_TRUE(rig.toasts.empty());
    EXPECT_EQ(rig.hid.openPathCalls, (std::vector<std::string>{TouchRig::kTouchPath}));
    // The stream reads once per virtual millisecond, so five steps bring at least five reads. The
    // check is a lower bound because start() may already have made one.
    rig.step(5);
    EXPECT_GE(rig.hid.readLengths.size(), 5u);
    EXPECT_EQ(rig.hid.readLengths.back(), 84u);
}

TEST_F(Connection, OsdInterfaceListedFirstIsSkipped)
{
    rig.addOsdInterface();
    rig.addTouchInterface();
    rig.start();
    EXPECT_TRUE(rig.controller->isConnected());
    // Comparing the whole list shows that the OSD interface was not even tried first and closed
    // again.
    EXPECT_EQ(rig.hid.openPathCalls, (std::vector<std::string>{TouchRig::kTouchPath}));
}

TEST_F(Connection, WithoutTheMonitorScansEveryThreeSecondsAndConnectsWithAToast)
{
    rig.addOsdInterface();
    rig.start();
    EXPECT_FALSE(rig.controller->isConnected());
    EXPECT_TRUE(rig.controller->isScanning());
    // Taken after start(), so that lookups made while starting do not count as scans.
    const int enumerations = rig.hid.enumerateCalls;
    rig.step(2999);
    EXPECT_EQ(rig.hid.enumerateCalls, enumerations) << "the first scan comes 3 s after the start";
    rig.step(1);
    EXPECT_EQ(rig.hid.enumerateCalls, enumerations + 1);
    // Added just after the tick at 3000 ms has passed, so the interface stays unnoticed until the
    // tick at 6000 ms. The check at 5999 ms proves that nothing but the tick picks it up.
    rig.addTouchInterface();
    rig.stepTo(5999);
    EXPECT_FALSE(rig.controller->isConnected());
    rig.stepTo(6000);
    EXPECT_TRUE(rig.controller->isConnected());
    EXPECT_FALSE(rig.controller->isScanning());
    // A connection made by the scan raises a toast, while one made during start() does not.
    ASSERT_EQ(rig.toasts.size(), 1u);
    EXPECT_EQ(rig.toasts[0].key, QStringLiteral("display_detected"));
    EXPECT_EQ(rig.toasts[0].durationMs, 3000);
    EXPECT_EQ(rig.toasts[0].at, 6000);
}

TEST_F(Connection, UnplugReloadsDisplaysDisconnectsScansAndReconnectsWithToast)
{
    RecordingRefresher refresher(rig.clock);
    rig.addTouchInterface();
    rig.start();
    rig.controller->setSystemDisplayLookup([&] { return &refresher; });
    // The log needs an entry before the unplug, or finding it empty after the disconnect would
    // prove nothing.
    rig.at(100, Report::touches({{10, 10}}));
    ASSERT_FALSE(rig.controller->touchLog().isEmpty());

    rig.stepTo(1000);
    rig.unplug();
    rig.stepTo(1001);  // the next read fails: the stream is done
    EXPECT_TRUE(rig.printed(QStringLiteral("HID设备连接已关闭（onDone）")));
    EXPECT_FALSE(rig.controller->isConnected());
    // A lost connection leaves no status at all, unlike a failed open, which leaves an error text.
    EXPECT_FALSE(rig.controller->connectionStatus());
    EXPECT_TRUE(rig.controller->touchLog().isEmpty());
    EXPECT_TRUE(rig.controller->isScanning());
    EXPECT_EQ(openHandles(), 0);

    // 199 ms after the stream ended at 1001 ms, one short of the delay before the reload.
    rig.stepTo(1200);
    EXPECT_TRUE(refresher.refreshedAt.empty());
    rig.stepTo(1201);  // 200 ms after the stream ended
    EXPECT_EQ(refresher.refreshedAt, (std::vector<int64_t>{1201}));
    EXPECT_TRUE(rig.printed(QStringLiteral("✅ 显示器信息刷新完成")));

    // The interface is back at 1201 ms, but the reconnect waits for the scan tick. That timer runs
    // from the disconnect, so the tick falls at 1001 + 3000 = 4001 ms, whenever the monitor
    // returns before then.
    rig.replug();
    rig.stepTo(4001);  // the first scan tick, 3 s after the disconnect
    EXPECT_TRUE(rig.controller->isConnected());
    ASSERT_EQ(rig.toasts.size(), 1u);
    EXPECT_EQ(rig.toasts[0].at, 4001);
    // The first handle was closed at the disconnect, so only the one from the reconnect counts.
    EXPECT_EQ(openHandles(), 1);
}

TEST_F(Connection, ReloadWithoutASystemDisplayControllerSaysSo)
{
    rig.addTouchInterface();
    rig.start();
    rig.unplug();
    // Long enough for the failing read, 1 ms after the unplug, and the 200 ms delay before the
    // reload. No display lookup was set, so the reload finds no controller and must report that
    // instead of failing silently.
    rig.step(300);
    EXPECT_TRUE(rig.printed(QStringLiteral("❌ SystemDisplayController not found or refresh failed: ")));
}

TEST_F(Connection, SwitchOffDisconnectsWithoutScanSwitchOnReconnectsAtOnceWithoutToast)
{
    rig.addTouchInterface();
    rig.start();
    rig.at(50, Report::touches({{10, 10}}));
    rig.controller->setAutoConnectEnabled(false);
    EXPECT_FALSE(rig.controller->isConnected());
    EXPECT_FALSE(rig.controller->isScanning());
    EXPECT_TRUE(rig.controller->touchLog().isEmpty());
    // No time passes between the switch and these checks: turning it off closes the handle and
    // clears the log within the call itself.
    EXPECT_EQ(openHandles(), 0);
    const int enumerations = rig.hid.enumerateCalls;
    // Ten seconds would cover scan ticks at 3, 6 and 9 s, so an unchanged count shows that no scan
    // timer is left running.
    rig.step(10000);
    EXPECT_EQ(rig.hid.enumerateCalls, enumerations);

    rig.controller->setAutoConnectEnabled(true);
    // Checked without stepping the clock, so the reconnect has to happen inside the call and not
    // at a later scan tick.
    EXPECT_TRUE(rig.controller->isConnected());
    EXPECT_EQ(rig.hid.openPathCalls.size(), 2u);
    EXPECT_EQ(rig.hid.openPathCalls[1], TouchRig::kTouchPath);
    EXPECT_TRUE(rig.toasts.empty());
    EXPECT_EQ(openHandles(), 1);
}

TEST_F(Connection, SwitchOnWithAStaleRecordKeepsScanning)
{
    rig.addTouchInterface();
    rig.start();
    rig.controller->setAutoConnectEnabled(false);
    rig.unplug();
    rig.controller->setAutoConnectEnabled(true);  // the monitor is gone: nothing to open
    EXPECT_FALSE(rig.controller->isConnected());
    // The one open counted here is the one from start().
    EXPECT_EQ(opens(), 1) << "the record from before the switch went off is not reopened";
    EXPECT_TRUE(rig.controller->isScanning());
    rig.replug();
    // The scan began with the failed switch-on, so one full interval reaches its first tick.
    rig.step(3000);
    EXPECT_TRUE(rig.controller->isConnected());
}

TEST_F(Connection, SwitchOnAfterAReplugWithAChangedPathLooksForTheMonitorAgain)
{
    rig.addTouchInterface();
    rig.start();
    rig.controller->setAutoConnectEnabled(false);
    rig.unplug();
    // Back under another node; the old node now belongs to something else.
    const std::string moved = "/dev/hidraw-touch-moved";
    // A read result of 0 means that no report is waiting, not that the device failed, so the
    // stream on the new node stays up.
    rig.hid.readResultWhenIdle = 0;
    rig.hid.interfaces.push_back(FakeInterface{0x1A86, 0xE5E3, L"SN-TOUCH", L"KV7", moved, 0x0D, 0x04});
    // The old path can still be opened, so reusing the remembered path would succeed and connect
    // to the wrong device. The checks below can tell the two outcomes apart only because of this.
    rig.hid.openablePaths = {moved, TouchRig::kTouchPath};
    const int enumerations = rig.hid.enumerateCalls;

    rig.controller->setAutoConnectEnabled(true);
    EXPECT_GT(rig.hid.enumerateCalls, enumerations);
    EXPECT_TRUE(rig.controller->isConnected());
    // Only the last open is compared, since start() already opened the old path once.
    EXPECT_EQ(rig.hid.openPathCalls.back(), moved);
    EXPECT_EQ(openHandles(), 1);
}

TEST_F(Connection, TheTouchInterfaceIsNeverOpenedByIdsWhenThatWouldOpenTheOsdInterface)
{
    rig.addOsdInterface();  // listed first, same ids and serial number
    rig.addTouchInterface();
    // With the path refused, opening by ids is the remaining way in. It would match the OSD
    // interface, which has the same ids and is listed first, so the controller has to stay
    // unconnected and leave the retry to the scan.
    rig.hid.openablePaths.erase(TouchRig::kTouchPath);
    rig.start();
    EXPECT_FALSE(rig.controller->isConnected());
    EXPECT_TRUE(rig.hid.openByIdsCalls.empty());
    EXPECT_EQ(openHandles(), 0);
    EXPECT_TRUE(rig.controller->isScanning());
}

TEST_F(Connection, OverlappingAttemptsKeepOneHandleAndOneStream)
{
    rig.start();  // no monitor: scanning
    // Holding the display query freezes the scan between finding the interface and opening it,
    // which makes room for a second attempt.
    rig.plugin.hold("getDisplayInfo");
    rig.addTouchInterface();
    rig.stepTo(3000);  // the scan found the interface and waits for the display list
    EXPECT_EQ(rig.plugin.heldCount("getDisplayInfo"), 2u) << "the scan's and the poll's";
    rig.stepTo(6000);  // a tick while that scan still waits
    EXPECT_TRUE(rig.printed(QStringLiteral("上一次扫描尚未完成，跳过本次扫描")));
    rig.controller->setAutoConnectEnabled(true);  // a direct connect meanwhile
    EXPECT_TRUE(rig.controller->isConnected());
    // The scan resumes here with a connection already in place. It must notice that and give up,
    // without a second open and without a toast, as the connection is not its own.
    rig.plugin.releaseHeld("getDisplayInfo");
    rig.settle();
    EXPECT_EQ(opens(), 1);
    EXPECT_EQ(openHandles(), 1);
    const size_t readsBefore = rig.hid.readLengths.size();
    rig.step(10);
    // A second stream on the same interface would double this to 20 reads in 10 ms.
    EXPECT_EQ(rig.hid.readLengths.size() - readsBefore, 10u) << "one read per millisecond: a single stream";
    EXPECT_TRUE(rig.toasts.empty());
}

TEST_F(Connection, CloseDuringAScanLeavesNothingOpenAndNoScan)
{
    rig.start();
    rig.plugin.hold("getDisplayInfo");
    rig.addTouchInterface();
    rig.stepTo(3000);
    // Closing before the reply is released is the point of the test: the scan wakes up in a closed
    // controller and must neither open the interface nor start scanning again.
    rig.controller->onClose();
    rig.plugin.releaseHeld("getDisplayInfo");
    rig.settle();
    EXPECT_FALSE(rig.controller->isConnected());
    EXPECT_FALSE(rig.controller->isScanning());
    EXPECT_EQ(opens(), 0);
    const int enumerations = rig.hid.enumerateCalls;
    rig.step(10000);
    EXPECT_EQ(rig.hid.enumerateCalls, enumerations);
}

TEST_F(Connection, OpenFailureLeavesItNotConnectedAndTheScanRetries)
{
    rig.addTouchInterface();
    rig.hid.openablePaths.clear();  // neither the path nor the ids open
    rig.start();
    EXPECT_FALSE(rig.controller->isConnected());
    EXPECT_EQ(rig.controller->connectionStatus(), QStringLiteral("设备打开失败"));
    EXPECT_TRUE(rig.controller->isScanning());
    // Only the path opens from now on. The next tick connects, and since the scan made that
    // connection, one toast follows.
    rig.hid.openablePaths.insert(TouchRig::kTouchPath);
    rig.step(3000);
    EXPECT_TRUE(rig.controller->isConnected());
    EXPECT_EQ(rig.toasts.size(), 1u);
}

}  // namespace
