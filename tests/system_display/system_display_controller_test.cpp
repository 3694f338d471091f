// The system display controller against the fake plugin: loads and the
// remembered selection, fingerprint polling, the resolution fallback chain,
// refresh rate, rotation, colour space and the system settings.

#include "App/utils/sp.h"
#include "tests/system_display/controller_rig.h"
#include "tests/system_display/task_pump.h"

#include <gtest/gtest.h>

using namespace tavrix;
using namespace tavrix::test;

namespace {

std::optional<int64_t> storedSelection()
{
    std::optional<std::optional<int64_t>> value;
    auto holder = storeResult(Sp::getInt(PrefKeys::cachedSelectedDisplayId), &value);
    return value.value_or(std::nullopt);
}

void storeSelection(int64_t id)
{
    std::optional<bool> ok;
    auto holder = storeResult(Sp::setInt(PrefKeys::cachedSelectedDisplayId, id), &ok);
    ASSERT_EQ(ok, true);
}

void run(ControllerRig& rig, QCoro::Task<void> task)
{
    bool done = false;
    auto holder = markDone(std::move(task), &done);
    for (int i = 0; i < 10000 && !done; ++i)
        rig.step(1);
    ASSERT_TRUE(done);
}

TEST(SystemDisplayLoad, WithoutARememberedIdTheFirstDisplayIsSelectedAndItsListsLoaded)
{
    ControllerRig rig;
    auto& c = rig.start();
    EXPECT_FALSE(c.isLoading());
    ASSERT_EQ(c.displays().size(), 2u);
    ASSERT_TRUE(c.selectedDisplay());
    EXPECT_EQ(c.selectedDisplay()->displayId, 1);
    EXPECT_TRUE(rig.printed("使用默认显示器选择: ID 1"));
    // 1440x900 is not among the modes: it is put first, as current.
    ASSERT_EQ(c.resolutions().size(), 4u);
    EXPECT_EQ(c.resolutions()[0].name, "1440 × 900");
    EXPECT_FALSE(c.resolutions()[0].resolutionKey);
    EXPECT_EQ(c.currentResolutionIndex(), 0);
    EXPECT_TRUE(c.currentColorProfile());
    EXPECT_EQ(c.availableColorSpaces().size(), 1u);
    EXPECT_TRUE(c.lastDisplayConfigHash());
    EXPECT_EQ(storedSelection(), std::nullopt) << "a default choice is not remembered";
}

TEST(SystemDisplayLoad, TheRememberedDisplayIsRestoredWithItsResolutionsAndRates)
{
    ControllerRig rig;
    storeSelection(2);
    auto& c = rig.start();
    ASSERT_TRUE(c.selectedDisplay());
    EXPECT_EQ(c.selectedDisplay()->displayId, 2);
    EXPECT_TRUE(rig.printed("成功恢复缓存的显示器选择: ID 2"));
    ASSERT_EQ(c.resolutions().size(), 3u);
    EXPECT_EQ(c.resolutions()[0].name, "1920 × 1200 (Default)");
    EXPECT_EQ(c.resolutions()[1].name, "1920 × 1080");
    EXPECT_EQ(c.currentResolutionIndex(), 0);
    EXPECT_EQ(c.refreshRates(), (std::vector<double>{60.0}));
    EXPECT_EQ(c.currentRefreshRate(), 60.0) << "59.94 shows as the offered 60";
}

TEST(SystemDisplayLoad, ARememberedDisplayThatIsGoneSelectsTheFirstAndKeepsTheStore)
{
    ControllerRig rig;
    storeSelection(9);
    auto& c = rig.start();
    ASSERT_TRUE(c.selectedDisplay());
    EXPECT_EQ(c.selectedDisplay()->displayId, 1);
    EXPECT_FALSE(rig.printed("成功恢复缓存的显示器选择"));
    EXPECT_EQ(storedSelection(), 9);
}

TEST(SystemDisplayLoad, AFailedLoadNotifiesAndEndsLoading)
{
    ControllerRig rig;
    rig.plugin.answer("getDisplayInfo", [](const auto&) { return engine::MethodResult::error("E", "no displays"); });
    auto& c = rig.start();
    EXPECT_FALSE(c.isLoading());
    EXPECT_TRUE(c.displays().empty());
    ASSERT_EQ(rig.notifications.size(), 1u);
    EXPECT_EQ(rig.notifications[0].title, "加载失败");
    EXPECT_TRUE(rig.notifications[0].message.startsWith("无法获取显示器信息: "));
    EXPECT_EQ(rig.notifications[0].kind, UserNotification::Kind::error);
}

TEST(SystemDisplaySelection, SelectingTheSelectedDisplayDoesNothing)
{
    ControllerRig rig;
    auto& c = rig.start();
    const size_t calls = rig.plugin.calls.size();
    int notifications = 0;
    QObject::connect(&c, &Controller::notify, [&] { ++notifications; });
    c.selectDisplay(c.displays()[0]);
    rig.settle();
    EXPECT_EQ(rig.plugin.calls.size(), calls);
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(storedSelection(), std::nullopt);

    c.selectDisplay(c.displays()[1]);
    rig.settle();
    EXPECT_EQ(c.selectedDisplay()->displayId, 2);
    EXPECT_EQ(storedSelection(), 2);
    EXPECT_TRUE(rig.printed("已缓存显示器选择: ID 2"));
    EXPECT_GT(rig.plugin.calls.size(), calls);
    EXPECT_EQ(c.resolutions()[0].name, "1920 × 1200 (Default)");
}

TEST(SystemDisplayPolling, AChangedFingerprintReloadsSilentlyEveryThreeSeconds)
{
    ControllerRig rig;
    auto& c = rig.start();
    const size_t listReads = rig.callCount("getDisplayInfo");
    const size_t modeReads = rig.callCount("getAvailableResolutions");
    rig.step(3000);
    EXPECT_EQ(rig.callCount("getDisplayInfo"), listReads + 1) << "one fingerprint read";
    EXPECT_EQ(rig.callCount("getAvailableResolutions"), modeReads) << "nothing changed: no reload";

    rig.plugin.displays = {displayMap(1, 0, 0, 1280, 800, true, 1552, 41013), touchDisplayMap(2, 1280, 0, 1920, 1200)};
    bool loadingSeen = false;
    QObject::connect(&c, &Controller::notify, [&] { loadingSeen = loadingSeen || c.isLoading(); });
    rig.step(2999);
    EXPECT_EQ(c.displays()[0].width, 1440) << "not yet at 2999 ms";
    rig.step(1);
    EXPECT_TRUE(rig.printed("检测到显示器配置变化，自动刷新界面"));
    EXPECT_EQ(c.displays()[0].width, 1280);
    EXPECT_GT(rig.callCount("getAvailableResolutions"), modeReads);
    EXPECT_FALSE(loadingSeen) << "the silent reload does not show the loading state";
}

TEST(SystemDisplayPolling, ReturningToTheForegroundChecksAtOnce)
{
    ControllerRig rig;
    auto& c = rig.start();
    rig.plugin.displays = {displayMap(1, 0, 0, 1440, 900, true, 1552, 41013)};
    c.didChangeAppLifecycleState(AppLifecycleState::inactive);
    rig.settle();
    EXPECT_EQ(c.displays().size(), 2u);
    c.didChangeAppLifecycleState(AppLifecycleState::resumed);
    rig.settle();
    EXPECT_TRUE(rig.printed("应用从后台恢复，检查显示器配置是否有变化"));
    EXPECT_EQ(c.displays().size(), 1u);
}

TEST(SystemDisplayPolling, ADisplayListThatCannotBeReadCountsAsAChange)
{
    ControllerRig rig;
    auto& c = rig.start();
    rig.plugin.answer("getDisplayInfo", [](const auto&) { return engine::MethodResult::error("E", "gone"); });
    rig.step(3000);
    EXPECT_TRUE(rig.printed("获取显示器配置哈希值失败: "));
    EXPECT_TRUE(rig.printed("静默刷新显示器信息失败: "));
    EXPECT_EQ(c.displays().size(), 2u) << "a failed silent reload keeps what was shown";
    EXPECT_TRUE(rig.notifications.empty()) << "no notification from the silent path";
}

std::vector<std::string> setters(const ControllerRig& rig)
{
    std::vector<std::string> names;
    for (const std::string& m : rig.methods())
        if (m.rfind("setDisplayResolution", 0) == 0)
            names.push_back(m);
    return names;
}

TEST(SystemDisplayResolution, MethodsAreTriedInOrderUntilOneSucceeds)
{
    ControllerRig rig;
    auto& c = rig.start();
    run(rig, c.setDisplayResolution(2, 1920, 1080));
    EXPECT_TRUE(rig.printed("❌ displayplacer 工具不可用: 文件不存在 "));
    EXPECT_EQ(setters(rig),
              (std::vector<std::string>{"setDisplayResolutionAppleScript", "setDisplayResolutionSystemLevel",
                                        "setDisplayResolutionOptimized", "setDisplayResolution"}));
    EXPECT_TRUE(rig.printed("❌ 所有方法都失败，可能需要手动设置"));
    for (const auto& call : rig.plugin.named("setDisplayResolutionSystemLevel")) {
        EXPECT_EQ(call.map().find("width")->toInt(), 1920);
        EXPECT_EQ(call.real("refreshRate"), 59.94) << "the display's current rate is kept";
    }
}

TEST(SystemDisplayResolution, SuccessStopsTheChainAndReloadsAfterHalfASecond)
{
    ControllerRig rig;
    auto& c = rig.start();
    rig.plugin.answerValue("setDisplayResolutionOptimized", true);
    const size_t listReads = rig.callCount("getDisplayInfo");
    bool done = false;
    auto holder = markDone(c.setDisplayResolution(2, 1920, 1200), &done);
    rig.settle();
    EXPECT_EQ(setters(rig).back(), "setDisplayResolutionOptimized");
    EXPECT_TRUE(rig.printed("🎯 使用原生分辨率，显示效果最佳"));
    rig.step(499);
    EXPECT_EQ(rig.callCount("getDisplayInfo"), listReads);
    rig.step(1);
    EXPECT_EQ(rig.callCount("getDisplayInfo"), listReads + 1);
    rig.step(10);
    EXPECT_TRUE(done);
    EXPECT_EQ(setters(rig).size(), 3u);
}

TEST(SystemDisplayResolution, AnErrorOnTheWayTriesThePlainMethodOnceMore)
{
    ControllerRig rig;
    auto& c = rig.start();
    rig.plugin.answer("setDisplayResolutionAppleScript",
                      [](const auto&) { return engine::MethodResult::error("E", "script failed"); });
    run(rig, c.setDisplayResolution(2, 1920, 1080));
    EXPECT_TRUE(rig.printed("❌ 设置分辨率时发生异常: "));
    EXPECT_EQ(setters(rig), (std::vector<std::string>{"setDisplayResolutionAppleScript", "setDisplayResolution"}));
}

TEST(SystemDisplayRefreshRate, FailureAndErrorAreNotified)
{
    ControllerRig rig;
    auto& c = rig.start();
    run(rig, c.setDisplayRefreshRate(2, 30.0));
    const auto calls = rig.plugin.named("setDisplayResolution");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].map().find("width")->toInt(), 1920);
    EXPECT_EQ(calls[0].real("refreshRate"), 30.0);
    ASSERT_EQ(rig.notifications.size(), 1u);
    EXPECT_EQ(rig.notifications[0].title, "设置失败");
    EXPECT_EQ(rig.notifications[0].message, "无法设置显示器刷新率");

    rig.plugin.answer("getDisplayResolution", [](const auto&) { return engine::MethodResult::error("E", "gone"); });
    run(rig, c.setDisplayRefreshRate(2, 30.0));
    ASSERT_EQ(rig.notifications.size(), 2u);
    EXPECT_TRUE(rig.notifications[1].message.startsWith("设置显示器刷新率时发生异常: "));
}

TEST(SystemDisplayRotation, TheMainDisplayIsRefusedAndNothingChanges)
{
    ControllerRig rig;
    storeSelection(1);
    auto& c = rig.start();
    const size_t calls = rig.plugin.calls.size();
    run(rig, c.setDisplayRotation(1, 90));
    EXPECT_TRUE(rig.printed("主显示器不支持旋转"));
    EXPECT_EQ(c.currentRotation(), 0);
    EXPECT_EQ(rig.plugin.calls.size(), calls + 1) << "only the main display id was asked";
    EXPECT_FALSE(rig.printed("CGS框架不可用")) << "the tool was not tried";
}

TEST(SystemDisplayRotation, AFailedToolLeavesTheRotation)
{
    ControllerRig rig;
    storeSelection(2);
    auto& c = rig.start();
    run(rig, c.setDisplayRotation(2, 90));
    EXPECT_TRUE(rig.printed("❌ 设置显示器旋转时出错: ")) << "no display services here";
    EXPECT_EQ(c.currentRotation(), 0);
}

TEST(SystemDisplayColour, ASuccessfulChangeReloadsTheProfile)
{
    ControllerRig rig;
    auto& c = rig.start();
    rig.plugin.answerValue("setDisplayColorSpace", true);
    const size_t profiles = rig.callCount("getDisplayColorProfile");
    run(rig, c.setDisplayColorSpace(1, "Display P3"));
    const auto calls = rig.plugin.named("setDisplayColorSpace");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(*calls[0].map().find("colorSpaceName")->toString(), "Display P3");
    EXPECT_GE(rig.callCount("getDisplayColorProfile"), profiles + 2) << "after the reload and once more";
}

TEST(SystemDisplaySettings, WithoutAnyProgramTheFailureIsNotified)
{
    ControllerRig rig;
    auto& c = rig.start();
    std::vector<QString> ran;
    c.setPrograms(
        [&ran](QString program, QStringList) -> QCoro::Task<display_tool::ToolRun> {
            ran.push_back(program);
            co_return display_tool::ToolRun{false, -1, {}, {}, QStringLiteral("No such file or directory")};
        },
        [](const QString&) { return false; }, [](const QString&, const QStringList&) { return true; });
    run(rig, c.openSystemDisplaySettings());
    EXPECT_EQ(ran, (std::vector<QString>{"/usr/bin/osascript"}));
    EXPECT_TRUE(rig.printed("打开系统设置失败: No such file or directory"));
    ASSERT_EQ(rig.notifications.size(), 1u);
    EXPECT_EQ(rig.notifications[0].title, "打开失败");
    EXPECT_EQ(rig.notifications[0].message, "无法打开系统设置，请手动打开：\n系统偏好设置 → 显示器 → 排列");
    EXPECT_EQ(rig.notifications[0].durationMs, 5000);
}

TEST(SystemDisplaySettings, TheDesktopsOwnDisplaySettingsAreOpenedWhenPresent)
{
    ControllerRig rig;
    auto& c = rig.start();
    std::vector<QStringList> started;
    c.setPrograms([](QString, QStringList) -> QCoro::Task<display_tool::ToolRun> { co_return display_tool::ToolRun{}; },
                  [](const QString& p) { return p == "gnome-control-center" || p == "xfce4-display-settings"; },
                  [&started](const QString& p, const QStringList& args) {
                      started.push_back(QStringList{p} + args);
                      return true;
                  });
    run(rig, c.openSystemDisplaySettings());
    EXPECT_EQ(started, (std::vector<QStringList>{{"gnome-control-center", "display"}}));
    ASSERT_EQ(rig.notifications.size(), 1u);
    EXPECT_EQ(rig.notifications[0].title, "系统设置");
    EXPECT_EQ(rig.notifications[0].message, "正在打开显示器排列设置...");
    EXPECT_EQ(rig.notifications[0].kind, UserNotification::Kind::info);
    EXPECT_EQ(rig.notifications[0].durationMs, 2000);
}

}  // namespace
