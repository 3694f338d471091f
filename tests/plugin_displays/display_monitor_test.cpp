// Display-change monitoring: one registration however often it starts, one
// notification per system callback 0.5 s later (also with no label), the
// application and screen notifications, and no channel.

#include "sim_displays.h"

#include "input_relay/display/display_monitor.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace tavrix;
using namespace tavrix::test;
using engine::EncodableList;
using engine::EncodableMap;
using input_relay::changeLabels;
namespace Change = platform::DisplayChange;

namespace {

std::vector<std::string> labelsOf(const EncodableMap& notification)
{
    std::vector<std::string> labels;
    const EncodableList* list = at(notification, "changeTypes").toList();
    if (!list)
        throw std::runtime_error("changeTypes is not a list");
    for (const auto& label : *list)
        labels.push_back(asString(label));
    return labels;
}

TEST(ChangeLabels, OneLabelPerFlagInTableOrder)
{
    using Labels = std::vector<std::string>;
    EXPECT_EQ(changeLabels(0), Labels{});
    EXPECT_EQ(changeLabels(Change::BeginConfiguration | Change::Moved | Change::SetMain | Change::SetMode), Labels{});
    EXPECT_EQ(changeLabels(Change::Add), Labels{"添加显示器"});
    EXPECT_EQ(changeLabels(Change::DesktopShapeChanged | Change::Remove | Change::UnMirror),
              (Labels{"移除显示器", "取消镜像", "桌面形状变化"}));
    EXPECT_EQ(
        changeLabels(0xFFFFFFFF),
        (Labels{"添加显示器", "移除显示器", "启用显示器", "禁用显示器", "镜像设置变化", "取消镜像", "桌面形状变化"}));
}

TEST(DisplayMonitoring, StartingTwiceLeavesOneRegistrationAndStopRemovesIt)
{
    SimDisplays sim;
    EXPECT_TRUE(sim.ops().startDisplayMonitoring());
    EXPECT_TRUE(sim.ops().startDisplayMonitoring());
    EXPECT_EQ(sim.displays().registrationCount(), 1u);

    sim.displays().detachDisplay(2);
    sim.scheduler().runUntilIdle();
    EXPECT_EQ(sim.notifications().size(), 2u) << "one begin and one change callback, each notified once";

    sim.ops().stopDisplayMonitoring();
    EXPECT_EQ(sim.displays().registrationCount(), 0u);
    sim.ops().stopDisplayMonitoring();  // stopping when off is harmless
    EXPECT_EQ(sim.displays().registrationCount(), 0u);
}

TEST(DisplayMonitoring, RegistrationErrorRepliesFalseAndStaysOff)
{
    SimDisplays sim;
    sim.displays().faults().registerError = platform::DisplayError::Failure;
    EXPECT_FALSE(sim.ops().startDisplayMonitoring());
    EXPECT_EQ(sim.displays().registrationCount(), 0u);
    sim.displays().detachDisplay(2);
    sim.scheduler().runUntilIdle();
    EXPECT_TRUE(sim.notifications().empty());
}

TEST(DisplayMonitoring, EachCallbackNotifiesHalfASecondLaterIncludingAnEmptyLabelList)
{
    SimDisplays sim;
    ASSERT_TRUE(sim.ops().startDisplayMonitoring());

    platform::sim::SimDisplay extra;
    extra.id = 42;
    extra.vendor = 7908;
    extra.model = 16704;
    extra.name = "Second Touch";
    extra.x = 3360;
    extra.modes = {{1, 1920, 1200, 1920, 1200, 60.0, true}};
    extra.currentMode = 0;
    sim.displays().attachDisplay(extra);

    sim.scheduler().advance(499);
    EXPECT_TRUE(sim.notifications().empty()) << "nothing before 0.5 s";
    sim.scheduler().advance(1);
    ASSERT_EQ(sim.notifications().size(), 2u);

    const EncodableMap& begin = sim.notifications()[0];
    EXPECT_EQ(asInt(at(begin, "displayId")), 42);
    EXPECT_TRUE(labelsOf(begin).empty());
    const EncodableMap& added = sim.notifications()[1];
    EXPECT_EQ(asInt(at(added, "displayId")), 42);
    EXPECT_EQ(labelsOf(added), (std::vector<std::string>{"添加显示器", "启用显示器", "桌面形状变化"}));

    const EncodableList* all = at(added, "allDisplays").toList();
    ASSERT_NE(all, nullptr);
    ASSERT_EQ(all->size(), 3u);
    EXPECT_EQ(asString(at(asMap((*all)[2]), "displayName")), "Second Touch");
    EXPECT_GT(asDouble(at(added, "timestamp")), 1.7e9);  // seconds since 1970, not milliseconds
    EXPECT_LT(asDouble(at(added, "timestamp")), 1e11);
}

TEST(DisplayMonitoring, ModeChangeCallbacksAreNotMerged)
{
    SimDisplays sim;
    ASSERT_TRUE(sim.ops().startDisplayMonitoring());
    ASSERT_TRUE(sim.ops().setDisplayResolution(2, 1920, 1080, 60.0));
    ASSERT_TRUE(sim.ops().setDisplayResolution(2, 1920, 1200, 60.0));
    sim.scheduler().runUntilIdle();
    ASSERT_EQ(sim.notifications().size(), 4u);
    EXPECT_TRUE(labelsOf(sim.notifications()[0]).empty());
    EXPECT_EQ(labelsOf(sim.notifications()[1]), std::vector<std::string>{"桌面形状变化"});
    // Each notification reads the displays when it is built, not when the callback came.
    const EncodableList* all = at(sim.notifications()[1], "allDisplays").toList();
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(asDouble(at(asMap((*all)[1]), "height")), 1200.0);
}

TEST(DisplayMonitoring, WithoutAChannelNothingIsSent)
{
    SimDisplays sim({}, /*withChannel=*/false);
    ASSERT_TRUE(sim.ops().startDisplayMonitoring());
    sim.displays().detachDisplay(2);
    sim.scheduler().runUntilIdle();
    EXPECT_TRUE(sim.notifications().empty());
}

TEST(DisplayMonitoring, PendingNotificationsDieWithTheOperations)
{
    SimDisplays sim;
    ASSERT_TRUE(sim.ops().startDisplayMonitoring());
    sim.displays().detachDisplay(2);
    EXPECT_GT(sim.scheduler().pendingCount(), 0u);
    sim.destroyOperations();
    EXPECT_EQ(sim.displays().registrationCount(), 0u);
    sim.scheduler().runUntilIdle();
    EXPECT_TRUE(sim.notifications().empty());
}

TEST(DisplayMonitoring, ApplicationActivationAndScreenChangesNotifyAtOnceWithDisplayZero)
{
    SimDisplays sim;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);

    emit app->applicationStateChanged(Qt::ApplicationActive);
    sim.scheduler().runDue();
    EXPECT_TRUE(sim.notifications().empty()) << "no observers before monitoring starts";

    ASSERT_TRUE(sim.ops().startDisplayMonitoring());
    ASSERT_TRUE(sim.ops().startDisplayMonitoring());  // still one observer
    emit app->applicationStateChanged(Qt::ApplicationInactive);
    emit app->applicationStateChanged(Qt::ApplicationActive);
    sim.scheduler().runDue();  // no delay: only the hop through the loop
    ASSERT_EQ(sim.notifications().size(), 1u);
    EXPECT_EQ(asInt(at(sim.notifications()[0], "displayId")), 0);
    EXPECT_EQ(labelsOf(sim.notifications()[0]), std::vector<std::string>{"应用激活刷新"});
    EXPECT_EQ(at(sim.notifications()[0], "allDisplays").toList()->size(), 2u);

    emit app->primaryScreenChanged(app->primaryScreen());
    sim.scheduler().runDue();
    ASSERT_EQ(sim.notifications().size(), 2u);
    EXPECT_EQ(labelsOf(sim.notifications()[1]), std::vector<std::string>{"屏幕参数变化"});

    sim.ops().stopDisplayMonitoring();
    emit app->applicationStateChanged(Qt::ApplicationActive);
    sim.scheduler().runDue();
    EXPECT_EQ(sim.notifications().size(), 2u);
}

}  // namespace
