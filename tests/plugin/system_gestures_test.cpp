// The Mission Control attempts through scripts, applications, actions,
// notifications and outside programs, on a system where they may not exist.

#include "tests/plugin/sim_plugin.h"

#include <gtest/gtest.h>

using namespace tavrix;
using namespace tavrix::test;
using platform::ProcessResult;

namespace {

const QString kOpen = QStringLiteral("/usr/bin/open");
const QString kOsascript = QStringLiteral("/usr/bin/osascript");

QStringList programsRun(SimPlugin& plugin)
{
    QStringList programs;
    for (const auto& inv : plugin.processes().invocations())
        programs.append(inv.program);
    return programs;
}

TEST(MissionControlAdvanced, WithoutAnyProgramOrBundleEveryMethodIsStillAttempted)
{
    SimPlugin plugin;
    ASSERT_TRUE(plugin.call("simulateMissionControlAdvanced").value().isNull());
    EXPECT_TRUE(plugin.workspace().launchedApplications().isEmpty());
    EXPECT_EQ(plugin.workspace().sentActions(), QStringList{"showMissionControl:"});
    EXPECT_EQ(plugin.workspace().postedNotifications(), QStringList{"com.apple.exposelauncher.activate"});
    const auto& runs = plugin.processes().invocations();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].program, kOpen);
    EXPECT_EQ(runs[0].arguments, (QStringList{"-b", "com.apple.exposelauncher"}));
    EXPECT_EQ(runs[1].program, kOsascript);
    EXPECT_EQ(runs[1].arguments, (QStringList{"-e", "tell application \"System Events\" to key code 63"}));
    EXPECT_EQ(plugin.pauses(), (std::vector<double>{500, 500, 500}));
    EXPECT_TRUE(plugin.logged(QStringLiteral(" ✅ 菜单命令已发送")));
    EXPECT_TRUE(plugin.logged(QStringLiteral(" ✅ 系统通知已发送")));
    EXPECT_TRUE(plugin.logs().filter(QStringLiteral(" ❌ 系统命令执行失败: ")).size() == 1);
    EXPECT_TRUE(plugin.logs().filter(QStringLiteral(" ❌ osascript命令也失败: ")).size() == 1);
    EXPECT_TRUE(plugin.events().empty());
}

TEST(MissionControlAdvanced, LaunchesTheFirstBundleThatExists)
{
    SimPlugin plugin;
    plugin.workspace().addExistingPath("/System/Library/CoreServices/Dock.app");
    plugin.workspace().addExistingPath("/Applications/Mission Control.app");
    plugin.call("simulateMissionControlAdvanced");
    EXPECT_EQ(plugin.workspace().launchedApplications(), QStringList{"/Applications/Mission Control.app"});
    EXPECT_TRUE(plugin.logged(QStringLiteral(" 找到Mission Control路径: /Applications/Mission Control.app")));
    EXPECT_TRUE(plugin.logged(QStringLiteral(" ✅ Mission Control应用已启动")));
}

TEST(MissionControlAdvanced, AFailedLaunchIsLoggedAndTheRestStillRuns)
{
    SimPlugin plugin;
    plugin.workspace().addExistingPath("/System/Library/CoreServices/Dock.app");
    plugin.workspace().setLaunchSucceeds(false);
    plugin.call("simulateMissionControlAdvanced");
    EXPECT_EQ(plugin.logs().filter(QStringLiteral(" ❌ 打开Mission Control失败: ")).size(), 1);
    EXPECT_EQ(plugin.workspace().postedNotifications().size(), 1);
    EXPECT_EQ(programsRun(plugin).first(), kOpen);
}

TEST(MissionControlAdvanced, ACommandThatRunsEndsTheAttemptWhateverItsStatus)
{
    SimPlugin plugin;
    plugin.processes().setResult(kOpen, ProcessResult{true, 3, {}, {}});
    plugin.call("simulateMissionControlAdvanced");
    EXPECT_EQ(programsRun(plugin), QStringList{kOpen});
    EXPECT_TRUE(plugin.logged(QStringLiteral(" ✅ 系统命令执行完成，退出码: 3")));
}

TEST(MissionControlAdvanced, OsascriptThatStartsIsReportedDone)
{
    SimPlugin plugin;
    plugin.processes().setResult(kOsascript, ProcessResult{true, 1, {}, "not allowed"});
    plugin.call("simulateMissionControlAdvanced");
    EXPECT_EQ(programsRun(plugin), (QStringList{kOpen, kOsascript}));
    EXPECT_TRUE(plugin.logged(QStringLiteral(" ✅ osascript命令执行完成")));
}

TEST(MissionControlAppleScript, WithoutAScriptRunnerAllThreeScriptsAreTried)
{
    SimPlugin plugin;
    ASSERT_TRUE(plugin.call("simulateMissionControlAppleScript").value().isNull());
    const auto& runs = plugin.processes().invocations();
    ASSERT_EQ(runs.size(), 3u);
    const QString scripts[] = {
        "tell application \"System Events\"\n    key code 63\nend tell",
        "tell application \"System Events\"\n    keystroke \"F3\" using {control down}\nend tell",
        "tell application \"System Events\"\n    key down control\n    key code 126\n    key up control\nend tell",
    };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(runs[i].program, kOsascript);
        EXPECT_EQ(runs[i].arguments, (QStringList{"-e", scripts[i]}));
    }
    EXPECT_EQ(plugin.logs().filter(QStringLiteral(" ❌ AppleScript方法1失败: ")).size(), 1);
    EXPECT_EQ(plugin.logs().filter(QStringLiteral(" ❌ AppleScript方法2也失败: ")).size(), 1);
    EXPECT_TRUE(plugin.logged(QStringLiteral(" ✅ AppleScript方法3已尝试")));
}

TEST(MissionControlAppleScript, StopsAtTheFirstScriptThatSucceeds)
{
    SimPlugin plugin;
    plugin.processes().setResult(kOsascript, ProcessResult{true, 0, {}, {}});
    plugin.call("simulateMissionControlAppleScript");
    EXPECT_EQ(plugin.processes().invocations().size(), 1u);
    EXPECT_TRUE(plugin.logged(QStringLiteral(" ✅ AppleScript方法1成功")));
}

TEST(MissionControlAppleScript, AScriptErrorCarriesItsDescription)
{
    SimPlugin plugin;
    plugin.processes().setResult(kOsascript, ProcessResult{true, 1, {}, "execution error: not authorised (-1743)\n"});
    plugin.call("simulateMissionControlAppleScript");
    EXPECT_EQ(plugin.processes().invocations().size(), 3u);
    EXPECT_TRUE(plugin.logged(QStringLiteral(" ❌ AppleScript方法1失败: execution error: not authorised (-1743)")));
}

}  // namespace
