// The system display controller against the fake plugin: loads and the
// remembered selection, fingerprint polling, the resolution fallback chain,
// refresh rate, rotation, colour space and the system settings.

#include "App/app/services/desktop_display_settings.h"
#include "App/utils/sp.h"
#include "tests/system_display/controller_rig.h"
#include "tests/system_display/task_pump.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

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
    EXPECT_EQ(rig.notifications[0].title, "Loading failed");
    EXPECT_TRUE(rig.notifications[0].message.startsWith("Could not read the displays: "));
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
    // The refusal is shown, naming what was asked for.
    ASSERT_EQ(rig.notifications.size(), 1u);
    EXPECT_EQ(rig.notifications[0].kind, UserNotification::Kind::error);
    EXPECT_EQ(rig.notifications[0].title, "Display change refused");
    EXPECT_EQ(rig.notifications[0].message, "The system did not apply Resolution 1920 × 1080.");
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
    EXPECT_EQ(rig.notifications[0].title, "Display change refused");
    EXPECT_EQ(rig.notifications[0].message, "The system did not apply Refresh Rate 30 Hz.");

    rig.plugin.answer("getDisplayResolution", [](const auto&) { return engine::MethodResult::error("E", "gone"); });
    run(rig, c.setDisplayRefreshRate(2, 30.0));
    ASSERT_EQ(rig.notifications.size(), 2u);
    EXPECT_EQ(rig.notifications[1].message, "The system did not apply Refresh Rate 30 Hz.");
    EXPECT_TRUE(rig.printed("设置显示器刷新率时发生异常: "));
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
    // Not silent: the selector snaps back and the refusal is shown.
    ASSERT_EQ(rig.notifications.size(), 1u);
    EXPECT_EQ(rig.notifications[0].kind, UserNotification::Kind::error);
    EXPECT_EQ(rig.notifications[0].message, "The system did not apply Rotation 90°.");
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

// The environment of one test: restored when it ends.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

TEST(SystemDisplaySettings, EachDesktopHasItsOwnDisplaySettingsProgram)
{
    using system_display::desktopDisplaySettings;
    using P = system_display::DesktopProgram;
    const QStringList display{QStringLiteral("display")}, kscreen{QStringLiteral("kcm_kscreen")};
    struct Case {
        const char* desktop;
        const char* kdeVersion;
        std::vector<P> programs;
    };
    const Case cases[] = {
        {"GNOME", "", {P{"gnome-control-center", display}}},
        {"ubuntu:GNOME", "", {P{"gnome-control-center", display}}},
        {"KDE", "6", {P{"kcmshell6", kscreen}, P{"kcmshell5", kscreen}}},
        {"KDE", "5", {P{"kcmshell5", kscreen}, P{"kcmshell6", kscreen}}},
        {"XFCE", "", {P{"xfce4-display-settings", {}}}},
        {"X-Cinnamon", "", {P{"cinnamon-settings", display}}},
        {"MATE", "", {P{"mate-display-properties", {}}}},
        {"LXQt", "", {P{"lxqt-config-monitor", {}}}},
        {"", "", {}},
        {"i3", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktop);
        EXPECT_EQ(desktopDisplaySettings(QString::fromLatin1(c.desktop), QString::fromLatin1(c.kdeVersion)),
                  c.programs);
    }
}

// A desktop without its display settings program: nothing is run or waited
// for, and the toast says so in the interface language, pointing to this
// program's own display page.
TEST(SystemDisplaySettings, WithoutTheDesktopsProgramNothingWaitsAndTheToastPointsToTheDisplayPage)
{
    QTemporaryDir emptyPath;
    ASSERT_TRUE(emptyPath.isValid());
    const ScopedEnv desktop("XDG_CURRENT_DESKTOP", "XFCE");
    const ScopedEnv path("PATH", emptyPath.path().toUtf8());
    ControllerRig rig;
    auto& c = rig.start();
    std::vector<QString> ran;
    c.setPrograms(
        [&ran](QString program, QStringList) -> QCoro::Task<display_tool::ToolRun> {
            ran.push_back(program);
            co_return display_tool::ToolRun{};
        },
        [](const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); },
        [&ran](const QString& program, const QStringList&) {
            ran.push_back(program);
            return true;
        });
    bool done = false;
    auto holder = markDone(c.openSystemDisplaySettings(), &done);
    EXPECT_TRUE(done) << "finished without waiting for anything";
    EXPECT_TRUE(ran.empty());
    ASSERT_EQ(rig.notifications.size(), 1u);
    EXPECT_EQ(rig.notifications[0].kind, UserNotification::Kind::error);
    EXPECT_EQ(rig.notifications[0].title, "No display settings found");
    EXPECT_EQ(rig.notifications[0].message,
              "This desktop has no display settings program installed. Arrange the displays on the \"Display "
              "settings\" page.");
}

// On a desktop with its program on the PATH, that program is started, left
// running, and nothing more is said.
TEST(SystemDisplaySettings, TheDesktopsOwnDisplaySettingsProgramIsStarted)
{
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString marker = bin.filePath(QStringLiteral("started"));
    QFile script(bin.filePath(QStringLiteral("xfce4-display-settings")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\n").arg(marker).toUtf8());
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const ScopedEnv desktop("XDG_CURRENT_DESKTOP", "XFCE");
    const ScopedEnv path("PATH", bin.path().toUtf8() + ":/usr/bin:/bin");
    ControllerRig rig;
    auto& c = rig.start();
    bool done = false;
    auto holder = markDone(c.openSystemDisplaySettings(), &done);
    EXPECT_TRUE(done) << "started and left running, not waited for";
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(marker) && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(marker)) << "the desktop's display settings did not start";
    EXPECT_TRUE(rig.notifications.empty());
    EXPECT_TRUE(rig.printed("打开桌面显示设置: xfce4-display-settings"));
}

}  // namespace
