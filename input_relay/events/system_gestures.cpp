/*
 * Opens Mission Control by several alternative routes and maps four-finger swipe directions to
 * keyboard shortcuts or to the most thorough of those routes. Key presses go through the shared
 * keyboard object, scripts and commands through the process runner, and application launches
 * through the workspace. The script route stops at its first success, whereas the shortcut,
 * held-key and advanced routes go through their attempts in a fixed order whatever the outcome.
 * Sleeps separate many of the attempts and block the caller.
 */
#include "input_relay/events/system_gestures.h"

#include "input_relay/events/apple_script.h"
#include "input_relay/platform/desktop_actions.h"
#include "input_relay/plugin_log.h"

namespace tavrix::input_relay {

using platform::EventSource;
namespace EventFlags = platform::EventFlags;

namespace {
constexpr double kAfterF3Ms = 200;
constexpr double kHeldKeyMs = 200;
constexpr double kBetweenHeldKeysMs = 300;
constexpr double kHidSourceKeyMs = 100;
constexpr double kBetweenAdvancedMethodsMs = 500;

// Searched in this order; the first path that exists is the one launched.
const char* const kMissionControlBundles[] = {
    "/System/Applications/Mission Control.app",
    "/Applications/Mission Control.app",
    "/System/Library/CoreServices/Dock.app",
};

// Key code 63 is the same key as KeyCodes::function.
const QString kScriptFunctionKey = QStringLiteral("tell application \"System Events\"\n    key code 63\nend tell");
const QString kScriptControlF3 =
    QStringLiteral("tell application \"System Events\"\n    keystroke \"F3\" using {control down}\nend tell");
// Presses and releases Control around key code 126, the same key as KeyCodes::upArrow, so the
// modifier is held during the arrow press.
const QString kScriptControlUp = QStringLiteral(
    "tell application \"System Events\"\n    key down control\n    key code 126\n    key up control\nend tell");
}  // namespace

// The keyboard object is shared, not owned, and must outlive this one. The desktop pointer is null
// where the platform has no desktop actions.
SystemGestures::SystemGestures(platform::Platform& platform, KeyboardOperations& keyboard)
    : m_sleeper(*platform.sleeper),
      m_processes(*platform.processes),
      m_workspace(*platform.workspace),
      m_desktop(platform.desktop.get()),
      m_keyboard(keyboard)
{
}

// Sends all three shortcuts, since a key press reports no result to decide on. With the default 50
// ms per press and the 200 ms gap, the call blocks for about 350 ms.
void SystemGestures::simulateMissionControl()
{
    pluginLog(QStringLiteral(" 🚀 打开调度中心（快捷键）"));
    m_keyboard.keyPress(KeyCodes::f3, std::nullopt);
    pluginLog(QStringLiteral(" ✅ F3 键已发送"));
    m_sleeper.sleepMs(kAfterF3Ms);
    m_keyboard.keyPress(KeyCodes::f3, EventFlags::secondaryFn);
    pluginLog(QStringLiteral(" ✅ Fn+F3 组合键已发送"));
    m_keyboard.keyPress(KeyCodes::upArrow, EventFlags::control);
    pluginLog(QStringLiteral(" ✅ Control+Up 组合键已发送"));
}

void SystemGestures::simulateMissionControlAppleScript()
{
    pluginLog(QStringLiteral(" 🚀 打开调度中心（AppleScript）"));
    // The returned optional holds the error text, so an empty one means success and ends the
    // sequence.
    const auto first = runAppleScript(m_processes, kScriptFunctionKey);
    if (!first) {
        pluginLog(QStringLiteral(" ✅ AppleScript方法1成功"));
        return;
    }
    pluginLog(QStringLiteral(" ❌ AppleScript方法1失败: ") + *first);
    const auto second = runAppleScript(m_processes, kScriptControlF3);
    if (!second) {
        pluginLog(QStringLiteral(" ✅ AppleScript方法2成功"));
        return;
    }
    pluginLog(QStringLiteral(" ❌ AppleScript方法2也失败: ") + *second);
    runAppleScript(m_processes, kScriptControlUp);  // last resort; its outcome changes nothing
    pluginLog(QStringLiteral(" ✅ AppleScript方法3已尝试"));
}

// Holds F3 and then Control+Up for 200 ms each, and finishes with a 100 ms F3 posted from the HID
// event source. With the two 300 ms gaps the call blocks for about 1.1 seconds.
void SystemGestures::simulateMissionControlSystemEvent()
{
    pluginLog(QStringLiteral(" 🚀 打开调度中心（长按按键）"));
    m_keyboard.keyPress(KeyCodes::f3, std::nullopt, kHeldKeyMs);
    pluginLog(QStringLiteral(" ✅ F3键长按完成"));
    m_sleeper.sleepMs(kBetweenHeldKeysMs);
    m_keyboard.keyPress(KeyCodes::upArrow, EventFlags::control, kHeldKeyMs);
    pluginLog(QStringLiteral(" ✅ Control+Up长按完成"));
    m_sleeper.sleepMs(kBetweenHeldKeysMs);
    m_keyboard.keyPress(KeyCodes::f3, std::nullopt, kHidSourceKeyMs, EventSource::hidSystemState);
    pluginLog(QStringLiteral(" ✅ HID事件源F3完成"));
}

void SystemGestures::launchMissionControlBundle()
{
    for (const char* candidate : kMissionControlBundles) {
        const QString path = QString::fromUtf8(candidate);
        if (!m_workspace.pathExists(path))
            continue;
        pluginLog(QStringLiteral(" 找到Mission Control路径: ") + path);
        // A failed launch is logged and the search still ends; later candidates are considered
        // only when earlier paths do not exist.
        if (m_workspace.launchApplication(path))
            pluginLog(QStringLiteral(" ✅ Mission Control应用已启动"));
        else
            pluginLog(QStringLiteral(" ❌ 打开Mission Control失败: 无法启动 ") + path);
        return;
    }
    pluginLog(QStringLiteral(" ⚠️ 未找到Mission Control应用"));
}

void SystemGestures::runExposeLauncherCommand()
{
    const QString open = QStringLiteral("/usr/bin/open");
    const platform::ProcessResult opened =
        m_processes.run(open, {QStringLiteral("-b"), QStringLiteral("com.apple.exposelauncher")});
    // Only a command that could not be started leads to the osascript fallback. The exit code is
    // logged and does not affect the choice.
    if (opened.started) {
        pluginLog(QStringLiteral(" ✅ 系统命令执行完成，退出码: %1").arg(opened.exitCode));
        return;
    }
    pluginLog(QStringLiteral(" ❌ 系统命令执行失败: ") + describeProcessFailure(open, opened));
    const QString osascript = QString::fromLatin1(kOsascriptPath);
    // Arguments are passed as a list, so the quotes inside the script need no further escaping.
    const platform::ProcessResult scripted = m_processes.run(
        osascript, {QStringLiteral("-e"), QStringLiteral("tell application \"System Events\" to key code 63")});
    if (scripted.started)
        pluginLog(QStringLiteral(" ✅ osascript命令执行完成"));
    else
        pluginLog(QStringLiteral(" ❌ osascript命令也失败: ") + describeProcessFailure(osascript, scripted));
}

void SystemGestures::simulateMissionControlAdvanced()
{
    pluginLog(QStringLiteral(" 🚀 打开调度中心（高级方式）"));
    // The desktop's own overview action replaces the whole sequence, so none of the pauses below
    // apply.
    if (m_desktop) {
        m_desktop->perform(platform::DesktopAction::overview);
        return;
    }
    // First of four attempts: bundle, menu action, notification, command. Their results only
    // choose the log text, so each later attempt runs even after a success, and the three pauses
    // alone take 1.5 seconds.
    launchMissionControlBundle();

    m_sleeper.sleepMs(kBetweenAdvancedMethodsMs);
    if (m_workspace.sendApplicationAction(QStringLiteral("showMissionControl:")))
        pluginLog(QStringLiteral(" ✅ 菜单命令已发送"));
    else
        pluginLog(QStringLiteral(" ⚠️ 菜单命令 showMissionControl: 在此平台上无人处理"));

    m_sleeper.sleepMs(kBetweenAdvancedMethodsMs);
    if (m_workspace.postNotification(QStringLiteral("com.apple.exposelauncher.activate")))
        pluginLog(QStringLiteral(" ✅ 系统通知已发送"));
    else
        pluginLog(QStringLiteral(" ⚠️ 此平台没有系统通知中心，通知未发送"));

    m_sleeper.sleepMs(kBetweenAdvancedMethodsMs);
    runExposeLauncherCommand();
    pluginLog(QStringLiteral(" ✅ 调度中心高级方式全部尝试完成"));
}

void SystemGestures::simulateFourFingerSwipe(const QString& direction)
{
    pluginLog(QStringLiteral(" 👋 四指滑动方向: ") + direction);
    // Matching ignores case, so "Left" and "LEFT" both work; the log lines keep the caller's
    // spelling.
    const QString lower = direction.toLower();
    if (lower == u"left") {
        pluginLog(QStringLiteral(" ➡️ 执行 Command+Tab 切换应用"));
        m_keyboard.simulateCommandTab();
        pluginLog(QStringLiteral(" ✅ 四指向左滑动完成"));
    } else if (lower == u"right") {
        pluginLog(QStringLiteral(" ➡️ 执行 Command+Shift+Tab 反向切换应用"));
        m_keyboard.simulateCommandShiftTab();
        pluginLog(QStringLiteral(" ✅ 四指向右滑动完成"));
    } else if (lower == u"up") {
        pluginLog(QStringLiteral(" ➡️ 执行打开调度中心"));
        // Without desktop actions this branch blocks for at least the 1.5 seconds of pauses in the
        // advanced route.
        simulateMissionControlAdvanced();
        pluginLog(QStringLiteral(" ✅ 四指向上滑动完成"));
    } else if (lower == u"down") {
        pluginLog(QStringLiteral(" ➡️ 执行显示应用程序窗口"));
        m_keyboard.simulateApplicationExpose();
        pluginLog(QStringLiteral(" ✅ 四指向下滑动完成"));
    } else {
        // An unknown direction is logged and sends nothing.
        pluginLog(QStringLiteral(" ⚠️ 未知的滑动方向: ") + direction);
        pluginLog(QStringLiteral(" ⚠️ 支持的方向: left, right, up, down"));
    }
}

}  // namespace tavrix::input_relay
