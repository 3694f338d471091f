// Which display the touches land on: identification, updates from polling
// and from the plugin's change notifications, start and stop of monitoring.

#include "App/touch/display_tracker.h"
#include "tests/touch/touch_rig.h"

#include <gtest/gtest.h>

using namespace tavrix;
using namespace tavrix::test;
using engine::EncodableList;
using engine::EncodableMap;

namespace {

class DisplayTracking : public testing::Test {
protected:
    TouchRig rig;

    const DisplayTracker& tracker() const { return rig.controller->displayTracker(); }
    // Counts every display query. A scan that has found the touch interface asks for the list too,
    // so tests compare against an earlier count and keep the interface present from the start.
    int pollCount() const { return int(rig.plugin.named("getDisplayInfo").size()); }
    ScreenPoint convert(int tx, int ty) const { return tracker().convert(tx, ty); }
};

TEST_F(DisplayTracking, MonitorRightOfMainMapsTheDocumentedExamples)
{
    rig.plugin.displays = {displayMap(1, 0, 0, 1920, 1080, true), touchDisplayMap(2, 1920, -300, 1920, 1200)};
    rig.addTouchInterface();
    rig.start();
    // Touch coordinates run from 0 to 4096 and are scaled to the target's size, then shifted by
    // its position: x = 1920 + 2048/4096 * 1920 = 2880 and y = -300 + 4096/4096 * 1200 = 900. A
    // display above the main one's top edge has a negative y, which has to survive the conversion.
    EXPECT_EQ(convert(2048, 4096), (ScreenPoint{2880.0, 900.0}));
    EXPECT_EQ(convert(4096, 0), (ScreenPoint{3840.0, -300.0}));
    EXPECT_EQ(tracker().mainDisplay()->displayId, 1);
    EXPECT_DOUBLE_EQ(rig.controller->targetWidth(), 1920.0);
    // The main display is 1080 high, so 1200 shows that the size comes from the touch monitor.
    EXPECT_DOUBLE_EQ(rig.controller->targetHeight(), 1200.0);
}

TEST_F(DisplayTracking, WithoutATargetEveryTouchLandsAtTheOriginWithAWarning)
{
    rig.plugin.displays = {displayMap(1, 0, 0, 1920, 1080, true)};
    rig.start();
    // Scaled to the main display, this touch would give (960, 540), so the origin shows that the
    // main display does not step in for a missing target.
    EXPECT_EQ(convert(2048, 2048), (ScreenPoint{0.0, 0.0}));
    EXPECT_TRUE(rig.printed(QStringLiteral("⚠️ 警告: 目标显示器信息为空，使用默认坐标转换")));
}

TEST_F(DisplayTracking, LastMatchingDisplayWinsAndSoDoesTheLastMain)
{
    // Two touch monitors and two main displays, interleaved, so that each pair is settled by list
    // order alone: 4 comes after 2, and 3 after 1.
    rig.plugin.displays = {displayMap(1, 0, 0, 1920, 1080, true), touchDisplayMap(2, 1920, 0, 1920, 1200),
                           displayMap(3, -1920, 0, 1920, 1080, true), touchDisplayMap(4, 3840, 0, 1280, 800)};
    rig.addTouchInterface();
    rig.start();
    EXPECT_EQ(tracker().targetDisplay()->displayId, 4);
    EXPECT_EQ(tracker().mainDisplay()->displayId, 3);
}

TEST_F(DisplayTracking, PollingPicksUpANewModeEveryThreeSeconds)
{
    rig.plugin.displays = {displayMap(1, 0, 0, 1920, 1080, true), touchDisplayMap(2, 1920, 0, 1920, 1200)};
    rig.addTouchInterface();
    rig.start();
    const int before = pollCount();
    // The plugin reads this list anew for each query, so the new mode becomes visible at the next
    // poll and not before.
    rig.plugin.displays = {displayMap(1, 0, 0, 1920, 1080, true), touchDisplayMap(2, 1920, 0, 1280, 800)};
    rig.step(2999);
    EXPECT_EQ(pollCount(), before);
    EXPECT_DOUBLE_EQ(rig.controller->targetWidth(), 1920.0);
    rig.step(1);
    EXPECT_EQ(pollCount(), before + 1);
    EXPECT_DOUBLE_EQ(rig.controller->targetWidth(), 1280.0);
    // The far corner moves with the new size: 1920 + 1280 = 3200 across and 800 down.
    EXPECT_EQ(convert(4096, 4096), (ScreenPoint{1920.0 + 1280.0, 800.0}));
}

TEST_F(DisplayTracking, VanishedMonitorKeepsItsTargetAndIsReportedOnEveryPoll)
{
    rig.plugin.displays = {displayMap(1, 0, 0, 1920, 1080, true), touchDisplayMap(2, 1920, 0, 1920, 1200)};
    rig.addTouchInterface();
    rig.start();
    rig.plugin.displays = {displayMap(1, 0, 0, 1920, 1080, true)};
    // Polls fall at 3000, 6000 and 9000 ms. The old target is kept, so each poll finds the same
    // difference again and prints both messages, which gives three of each.
    rig.step(9000);
    EXPECT_EQ(rig.countPrinted(QStringLiteral("📊 检测到已知显示器配置变化")), 3);
    EXPECT_EQ(rig.countPrinted(QStringLiteral("ℹ️ 显示器信息无实际变化")), 3);
    // A target missing from the new list is printed with zeros for its size and position.
    EXPECT_TRUE(rig.printed(QStringLiteral("  └─ 新的: 0x0 at (0, 0)")));
    EXPECT_EQ(tracker().targetDisplay()->x, 1920.0);
    EXPECT_EQ(convert(0, 0), (ScreenPoint{1920.0, 0.0}));
}

// One layout sent after a fixed starting layout: target 2 at (1920, 0) with 1920x1200, and main
// display 1. The flag says whether the tracker should treat it as a change.
struct UpdateCase {
    const char* name;
    EncodableMap newTarget;
    EncodableMap newMain;
    bool changes;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// UpdateCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const UpdateCase& c, std::ostream* os)
{
    *os << c.name;
}

// Adds the parameter through WithParamInterface because DisplayTracking already derives from
// testing::Test. TestWithParam would bring in that base a second time.
class UpdateRules : public DisplayTracking, public testing::WithParamInterface<UpdateCase> { };

// Only the target's bounds and rotation and the main display's id count as a change.
TEST_P(UpdateRules, OnlyBoundsRotationAndMainIdCount)
{
    const UpdateCase& c = GetParam();
    rig.plugin.displays = {displayMap(1, 0, 0, 1920, 1080, true), touchDisplayMap(2, 1920, 0, 1920, 1200)};
    rig.addTouchInterface();
    rig.start();
    int notified = 0;
    // Connected after start(), so signals sent while starting are not counted.
    QObject::connect(rig.controller.get(), &Controller::notify, [&] { ++notified; });
    // Each case announces "moved", even those where nothing moved, so the outcome has to come from
    // comparing the displays and not from the announced type.
    rig.plugin.callApp("onDisplayConfigurationChanged",
                       EncodableMap{{"displayId", int64_t(2)},
                                    {"changeTypes", EncodableList{std::string("moved")}},
                                    {"allDisplays", EncodableList{c.newMain, c.newTarget}}});
    rig.settle();
    // The two checks exclude each other: a change notifies and prints no "unchanged" line, and
    // anything else prints the line and stays silent.
    EXPECT_EQ(rig.printed(QStringLiteral("ℹ️ 显示器信息无实际变化")), !c.changes);
    EXPECT_EQ(notified > 0, c.changes);
}

// Each case differs from the starting layout in one respect. A new target id or a resized main
// display is ignored because neither alters where a touch lands, while a different main id counts
// even with equal bounds. The names become part of the test names, so they must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, UpdateRules,
                         testing::Values(UpdateCase{"same", touchDisplayMap(2, 1920, 0, 1920, 1200),
                                                    displayMap(1, 0, 0, 1920, 1080, true), false},
                                         UpdateCase{"rotationOnly", touchDisplayMap(2, 1920, 0, 1920, 1200, false, 90),
                                                    displayMap(1, 0, 0, 1920, 1080, true), true},
                                         UpdateCase{"otherIdSameBounds", touchDisplayMap(9, 1920, 0, 1920, 1200),
                                                    displayMap(1, 0, 0, 1920, 1080, true), false},
                                         UpdateCase{"mainResized", touchDisplayMap(2, 1920, 0, 1920, 1200),
                                                    displayMap(1, 0, 0, 2560, 1440, true), false},
                                         UpdateCase{"moved", touchDisplayMap(2, 0, 1080, 1920, 1200),
                                                    displayMap(1, 0, 0, 1920, 1080, true), true},
                                         UpdateCase{"otherMain", touchDisplayMap(2, 1920, 0, 1920, 1200),
                                                    displayMap(5, 0, 0, 1920, 1080, true), true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayTracking, NotificationWithABadMapIsDroppedWhole)
{
    rig.plugin.displays = {displayMap(1, 0, 0, 1920, 1080, true), touchDisplayMap(2, 1920, 0, 1920, 1200)};
    rig.addTouchInterface();
    rig.start();
    // Both entries describe a target at (0, 0) with 1280x800. The first is valid, so if the list
    // were applied up to the bad entry, the width would turn into 1280 instead of staying 1920.
    EncodableMap bad = touchDisplayMap(2, 0, 0, 1280, 800);
    bad.set("width", int64_t(1280));  // an integer where a real is required
    rig.plugin.callApp("onDisplayConfigurationChanged",
                       EncodableMap{{"allDisplays", EncodableList{touchDisplayMap(2, 0, 0, 1280, 800), bad}}});
    rig.settle();
    EXPECT_DOUBLE_EQ(rig.controller->targetWidth(), 1920.0);
    EXPECT_TRUE(rig.printed(QStringLiteral("🔄 收到显示器配置变化通知:")));
}

TEST_F(DisplayTracking, RefusedMonitoringStillPollsAndCloseStopsBoth)
{
    // The plugin answers the request but refuses it. Polling then carries on alone, and closing
    // must not stop a monitoring that never began.
    rig.plugin.answerValue("startDisplayMonitoring", false);
    rig.start();
    EXPECT_FALSE(tracker().isDisplayMonitoring());
    EXPECT_TRUE(tracker().isPolling());
    EXPECT_TRUE(rig.printed(QStringLiteral("❌ 显示器配置监听启动失败，将使用轮询策略")));
    rig.controller->onClose();
    rig.settle();
    EXPECT_FALSE(tracker().isPolling());
    EXPECT_TRUE(rig.plugin.named("stopDisplayMonitoring").empty()) << "never started, so never stopped";
}

TEST_F(DisplayTracking, AcceptedMonitoringIsStoppedOnClose)
{
    rig.start();
    EXPECT_TRUE(tracker().isDisplayMonitoring());
    rig.controller->onClose();
    rig.settle();
    EXPECT_EQ(rig.plugin.named("stopDisplayMonitoring").size(), 1u);
    EXPECT_FALSE(tracker().isDisplayMonitoring());
    // Counted after the close has settled. Ten seconds would bring three more polls if the timer
    // were still alive.
    const int polls = pollCount();
    rig.step(10000);
    EXPECT_EQ(pollCount(), polls);
}

TEST_F(DisplayTracking, PluginErrorDuringPollingIsPrintedAndRetried)
{
    rig.start();
    rig.plugin.answer("getDisplayInfo", [](const engine::EncodableValue&) {
        return engine::MethodResult::error("ERR", "display list unavailable");
    });
    rig.step(3000);
    EXPECT_TRUE(rig.printed(QStringLiteral("❌ 轮询检查显示器信息失败: ")));
    // Replaces the error answer, as there is one scripted answer per method. The poll at 3000 ms
    // fails and the one at 6000 ms gets this list, so a failure must not end the polling.
    rig.plugin.answerValue("getDisplayInfo", EncodableList{touchDisplayMap(2, 100, 0, 800, 600)});
    rig.step(3000);
    // Stops the test here when there is no target, since the next line dereferences it.
    ASSERT_TRUE(tracker().targetDisplay());
    EXPECT_EQ(tracker().targetDisplay()->x, 100.0);
}

}  // namespace
