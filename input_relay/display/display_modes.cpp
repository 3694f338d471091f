/*
 * Reads display modes and switches them through the platform's display system. The setters differ
 * in how they pick a mode: the plain one takes the first match, the optimised one leaves the
 * choice to selectBestDisplayMode, and the system-level one scores the candidates here. All three
 * then hand the mode to applyMode, where the Wayland check and the change itself happen. The
 * AppleScript route tries an external tool first and falls back to the system-level setter.
 * Nothing is cached between calls, and a failure is logged and reported as false, zeros or an
 * empty list.
 */
#include "input_relay/display/display_modes.h"

#include "input_relay/platform/session_notice.h"
#include "input_relay/plugin_log.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace tavrix::input_relay {

using engine::EncodableList;
using engine::EncodableMap;

namespace {

// Shared by the current-mode reply and the mode list, so both carry the same three keys, with the
// sizes as doubles.
EncodableMap modeMap(double width, double height, double refreshRate)
{
    EncodableMap map;
    map.set("width", width);
    map.set("height", height);
    map.set("refreshRate", refreshRate);
    return map;
}

QString describe(const platform::DisplayMode& mode)
{
    return QStringLiteral("%1x%2 @ %3Hz").arg(mode.width).arg(mode.height).arg(mode.refreshRate);
}

// 1920, 1080 and 60.0 give "1920x1080 @ 60Hz". Without a rate, the text for "any refresh rate"
// takes the place of both the number and its unit.
QString describeRequest(int64_t width, int64_t height, std::optional<double> refreshRate)
{
    return QStringLiteral("%1x%2 @ %3")
        .arg(width)
        .arg(height)
        .arg(refreshRate ? QStringLiteral("%1Hz").arg(*refreshRate) : QStringLiteral("任意刷新率"));
}

// Score of the system-level variant: native and HiDPI first, refresh rate ignored.
int systemLevelScore(const platform::DisplayMode& mode, NativeResolution native, bool isRetina)
{
    const bool isNative = hasPointSize(mode, native.width, native.height);
    // The Retina flag is the same for all modes within one call and moves a non-native HiDPI mode
    // only between 80 and 70. Both lie above 60 and below 90, so the flag changes the logged score
    // but not which mode wins.
    if (isNative)
        return mode.isHiDPI() ? 100 : 90;
    if (mode.isHiDPI())
        return isRetina ? 80 : 70;
    return 60;
}

}  // namespace

DisplayModes::DisplayModes(platform::Platform& platform) : m_platform(platform) { }

EncodableMap DisplayModes::getDisplayResolution(platform::DisplayId display)
{
    const auto mode = displays().currentMode(display);
    if (!mode) {
        pluginLog(QStringLiteral(" ❌ 无法获取显示器 %1 的当前模式").arg(display));
        // An unreadable mode still yields the full set of keys, so a reply of 0x0 means failure
        // and not a size.
        return modeMap(0.0, 0.0, 0.0);
    }
    pluginLog(QStringLiteral(" 📺 显示器 %1 当前模式: %2").arg(display).arg(describe(*mode)));
    return modeMap(static_cast<double>(mode->width), static_cast<double>(mode->height), mode->refreshRate);
}

EncodableList DisplayModes::getAvailableResolutions(platform::DisplayId display)
{
    const auto modes = displays().allModes(display);
    if (!modes) {
        pluginLog(QStringLiteral(" ❌ 无法获取显示器 %1 的模式列表").arg(display));
        // The caller gets the same empty list as for a display without modes; only the log tells
        // the two cases apart.
        return {};
    }
    EncodableList list;
    list.reserve(modes->size());
    // The system's order is kept and nothing is filtered out. HiDPI is not part of the map, so two
    // modes that differ only in that respect appear as equal entries.
    for (const auto& mode : *modes)
        list.emplace_back(modeMap(static_cast<double>(mode.width), static_cast<double>(mode.height), mode.refreshRate));
    pluginLog(QStringLiteral(" 📋 显示器 %1 共有 %2 个可用模式").arg(display).arg(list.size()));
    return list;
}

NativeResolution DisplayModes::getDisplayNativeResolution(platform::DisplayId display)
{
    const NativeResolution native{displays().pixelsWide(display), displays().pixelsHigh(display)};
    pluginLog(QStringLiteral(" 📏 显示器 %1 原生分辨率: %2x%3").arg(display).arg(native.width).arg(native.height));
    return native;
}

bool DisplayModes::isRetinaDisplay(platform::DisplayId display)
{
    // A scale factor above 1 settles the question at once. A display with no screen object, or
    // with a factor of 1 or less, goes on to the pixel ratio below.
    if (const auto screen = displays().screen(display)) {
        pluginLog(QStringLiteral(" 🔍 显示器 %1 backingScaleFactor: %2").arg(display).arg(screen->backingScaleFactor));
        if (screen->backingScaleFactor > 1.0)
            return true;
    }
    const platform::DisplayBounds bounds = displays().bounds(display);
    // A display without bounds has no scale to speak of (and no division by zero).
    const double scaleX = bounds.width > 0 ? static_cast<double>(displays().pixelsWide(display)) / bounds.width : 0.0;
    const double scaleY = bounds.height > 0 ? static_cast<double>(displays().pixelsHigh(display)) / bounds.height : 0.0;
    // One axis above 1 is enough. 2880 pixels over a bounds width of 1440 give 2.0 and so true;
    // 1920 over 1920 give 1.0, which leaves the answer to the height.
    const bool retina = scaleX > 1.0 || scaleY > 1.0;
    pluginLog(QStringLiteral(" 🔍 显示器 %1 像素比例 %2x%3, Retina: %4")
                  .arg(display)
                  .arg(scaleX)
                  .arg(scaleY)
                  .arg(retina ? QStringLiteral("是") : QStringLiteral("否")));
    return retina;
}

bool DisplayModes::refusedUnderWayland()
{
    if (!platform::displayChangesIgnored(m_platform))
        return false;
    pluginLog(QStringLiteral(
        " ❌ Wayland 会话: 合成器会忽略通过 X 的显示器更改，未执行 (display changes are refused under Wayland)"));
    return true;
}

bool DisplayModes::applyMode(platform::DisplayId display, const platform::DisplayMode& mode)
{
    // Checked before setMode, because in such a session the change would be ignored and a NoError
    // would say nothing about what the screen shows.
    if (refusedUnderWayland())
        return false;
    const int error = displays().setMode(display, mode);
    if (error != platform::DisplayError::NoError) {
        pluginLog(
            QStringLiteral(" ❌ 设置显示器 %1 模式 %2 失败, 错误: %3").arg(display).arg(describe(mode)).arg(error));
        return false;
    }
    pluginLog(QStringLiteral(" ✅ 显示器 %1 已切换到 %2").arg(display).arg(describe(mode)));
    return true;
}

bool DisplayModes::setDisplayResolution(platform::DisplayId display, int64_t width, int64_t height,
                                        std::optional<double> refreshRate)
{
    pluginLog(QStringLiteral(" 🖥️ 设置显示器 %1 分辨率: %2")
                  .arg(display)
                  .arg(describeRequest(width, height, refreshRate)));
    const auto modes = displays().allModes(display);
    if (!modes || modes->empty()) {
        pluginLog(QStringLiteral(" ❌ 显示器 %1 没有可用模式").arg(display));
        return false;
    }
    // The first match in the system's order ends the search, whatever applyMode returns: if the
    // change fails, later modes that also match are not tried.
    for (const auto& mode : *modes) {
        if (hasPointSize(mode, width, height) && refreshRateMatches(mode.refreshRate, refreshRate))
            return applyMode(display, mode);
    }
    pluginLog(QStringLiteral(" ❌ 未找到匹配模式: %1").arg(describeRequest(width, height, refreshRate)));
    // Limits the diagnostic output: 37 modes log 10 lines, 4 modes log 4, and the index stays
    // within the list.
    const size_t shown = std::min<size_t>(modes->size(), 10);
    for (size_t i = 0; i < shown; ++i)
        pluginLog(QStringLiteral("    可用模式: %1").arg(describe((*modes)[i])));
    return false;
}

bool DisplayModes::setDisplayResolutionOptimized(platform::DisplayId display, int64_t width, int64_t height,
                                                 std::optional<double> refreshRate, bool preferHiDPI)
{
    pluginLog(QStringLiteral(" 🖥️ 优化设置显示器 %1 分辨率: %2, 偏好HiDPI: %3")
                  .arg(display)
                  .arg(describeRequest(width, height, refreshRate))
                  .arg(preferHiDPI ? QStringLiteral("是") : QStringLiteral("否")));
    // Both values are read before the switch. The selection and the warning at the end work with
    // these earlier figures, not with ones read after the change.
    const NativeResolution native = getDisplayNativeResolution(display);
    const bool retina = isRetinaDisplay(display);
    pluginLog(QStringLiteral(" ℹ️ 原生 %1x%2, Retina: %3").arg(native.width).arg(native.height).arg(retina));

    const auto modes = displays().allModes(display);
    if (!modes || modes->empty()) {
        pluginLog(QStringLiteral(" ❌ 显示器 %1 没有可用模式").arg(display));
        return false;
    }
    const ModeChoice choice = selectBestDisplayMode(*modes, width, height, refreshRate, native, retina, preferHiDPI);
    // The description serves both outcomes: it is logged as the reason when there is no mode and
    // as the quality when there is one.
    if (!choice.mode) {
        pluginLog(QStringLiteral(" ❌ 没有合适的模式: %1").arg(choice.description));
        return false;
    }
    pluginLog(QStringLiteral(" 🎯 使用模式 %1, 质量: %2").arg(describe(*choice.mode)).arg(choice.description));
    if (!applyMode(display, *choice.mode))
        return false;
    // Reached only after a successful switch, and it affects the log alone: asking for 1280x720
    // where the native size is 1920x1080 warns about blur and still returns true.
    if (native.width != width || native.height != height)
        pluginLog(QStringLiteral(" ⚠️ %1x%2 不是原生分辨率 %3x%4, 显示可能模糊")
                      .arg(width)
                      .arg(height)
                      .arg(native.width)
                      .arg(native.height));
    return true;
}

bool DisplayModes::setDisplayResolutionSystemLevel(platform::DisplayId display, int64_t width, int64_t height,
                                                   std::optional<double> refreshRate)
{
    pluginLog(QStringLiteral(" 🖥️ 系统级设置显示器 %1 分辨率: %2")
                  .arg(display)
                  .arg(describeRequest(width, height, refreshRate)));
    const auto modes = displays().allModes(display);
    // Only a missing list stops here. An empty one passes the loop without a candidate and ends at
    // the test of best.
    if (!modes) {
        pluginLog(QStringLiteral(" ❌ 显示器 %1 没有模式列表").arg(display));
        return false;
    }
    const NativeResolution native = getDisplayNativeResolution(display);
    const bool retina = isRetinaDisplay(display);

    // Points into modes, so that list must stay alive and unmodified until applyMode has used the
    // pointer.
    const platform::DisplayMode* best = nullptr;
    // Lies below the lowest score of 60, so the first mode of the right size is accepted whatever
    // it scores.
    int bestScore = -1;
    for (const auto& mode : *modes) {
        if (!hasPointSize(mode, width, height))
            continue;
        const int score = systemLevelScore(mode, native, retina);
        // Strictly greater, so the earlier mode stays on a tie: with scores of 60, 80 and 80 the
        // second mode is chosen.
        if (score > bestScore) {
            best = &mode;
            bestScore = score;
        }
    }
    if (!best) {
        pluginLog(QStringLiteral(" ❌ 没有 %1x%2 的模式").arg(width).arg(height));
        return false;
    }
    pluginLog(QStringLiteral(" 🎯 选中模式 %1, 评分 %2").arg(describe(*best)).arg(bestScore));
    if (!applyMode(display, *best))
        return false;

    pluginLog(QStringLiteral(" 🔎 验证分辨率, 目标 %1x%2").arg(width).arg(height));
    // Gives the change 500 ms to take effect before the mode is read back. Without the pause the
    // old mode might still be reported.
    m_platform.sleeper->sleepMs(kVerifyPauseMs);
    const auto current = displays().currentMode(display);
    if (current && hasPointSize(*current, width, height)) {
        pluginLog(QStringLiteral(" ✅ 分辨率验证成功"));
        return true;
    }
    if (current)
        pluginLog(QStringLiteral(" ⚠️ 分辨率不一致: 期望 %1x%2, 实际 %3x%4")
                      .arg(width)
                      .arg(height)
                      .arg(current->width)
                      .arg(current->height));
    else
        pluginLog(QStringLiteral(" ⚠️ 无法读取当前模式"));
    // The read-back decides only what is logged. setMode has already reported success, so a
    // different size or an unreadable mode still returns true.
    pluginLog(QStringLiteral(" ⚠️ 验证失败, 但模式设置调用已成功"));
    return true;
}

QString DisplayModes::displayToolPath(const QString& executablePath)
{
    QString base = executablePath;
    // Cutting out the executable's part leaves the bundle root, for example /Apps/Demo.app, and
    // the tool's path is appended to that. A path without this part is kept whole.
    base.remove(QStringLiteral("/Contents/MacOS/TAVRIX"));
    return base + QStringLiteral("/Contents/MacOS/displayplacer");
}

std::optional<QString> DisplayModes::displayToolArgument(platform::DisplayId display, int64_t width, int64_t height,
                                                         std::optional<double> refreshRate)
{
    QString argument = QStringLiteral("id:%1 res:%2x%3").arg(display).arg(width).arg(height);
    if (refreshRate) {
        // Rounded as the tool rounds the rates of its modes, so a 59.88 Hz
        // mode is asked for as hz:60 and found.
        const auto hertz = wholeHertz(*refreshRate);
        // No integer means no argument at all. Leaving out just the rate would let the tool pick
        // one the caller did not ask for.
        if (!hertz)
            return std::nullopt;
        argument += QStringLiteral(" hz:%1").arg(*hertz);
    }
    // Without a rate the result reads "id:3 res:1920x1080 scaling:on".
    return argument + QStringLiteral(" scaling:on");
}

bool DisplayModes::setWithDisplayTool(platform::DisplayId display, int64_t width, int64_t height,
                                      std::optional<double> refreshRate)
{
    // Qt returns an empty path when there is no application object, and no tool path can be
    // derived then.
    const QString executable = QCoreApplication::applicationFilePath();
    if (executable.isEmpty()) {
        pluginLog(QStringLiteral(" ⚠️ 无法确定应用程序包路径"));
        return false;
    }
    // The tool changes the display without passing through applyMode, so the Wayland check has to
    // be made here as well.
    if (refusedUnderWayland())
        return false;
    const QString tool = displayToolPath(executable);
    if (!m_platform.workspace->pathExists(tool)) {
        pluginLog(QStringLiteral(" ⚠️ displayplacer 不可用: %1").arg(tool));
        return false;
    }
    const auto argument = displayToolArgument(display, width, height, refreshRate);
    if (!argument) {
        pluginLog(QStringLiteral(" ⚠️ 刷新率无法转换为整数, 跳过 displayplacer"));
        return false;
    }
    // The argument travels as one list element, spaces included, because the tool takes the whole
    // description of a display as a single argument.
    const platform::ProcessResult result = m_platform.processes->run(tool, {*argument}, -1);
    // Tested before the exit code, which means something only for a process that did start.
    if (!result.started) {
        pluginLog(QStringLiteral(" ❌ 无法启动 displayplacer: %1").arg(tool));
        return false;
    }
    if (result.exitCode != 0) {
        pluginLog(QStringLiteral(" ❌ displayplacer 退出码: %1").arg(result.exitCode));
        return false;
    }
    pluginLog(QStringLiteral(" ✅ displayplacer 设置成功: %1").arg(*argument));
    return true;
}

bool DisplayModes::setDisplayResolutionUsingSystemCommand()
{
    // Opens System Events' view of the settings application and issues no
    // command: it cannot change a resolution, so even a clean exit is not
    // reported as one.
    static const QString kScript = QStringLiteral("tell application \"System Events\"\n"
                                                  "  tell process \"System Preferences\"\n"
                                                  "  end tell\n"
                                                  "end tell");
    const platform::ProcessResult result =
        m_platform.processes->run(QStringLiteral("/usr/bin/osascript"), {QStringLiteral("-e"), kScript}, -1);
    if (!result.started)
        pluginLog(QStringLiteral(" ❌ 无法启动 osascript"));
    else if (result.exitCode != 0)
        pluginLog(QStringLiteral(" ❌ osascript 退出码: %1").arg(result.exitCode));
    else
        pluginLog(QStringLiteral(" ℹ️ AppleScript 已执行, 但它不会更改分辨率"));
    return false;
}

bool DisplayModes::setDisplayResolutionAppleScript(platform::DisplayId display, int64_t width, int64_t height,
                                                   std::optional<double> refreshRate)
{
    pluginLog(QStringLiteral(" 🖥️ 设置显示器 %1 分辨率 %2, 先尝试 displayplacer")
                  .arg(display)
                  .arg(describeRequest(width, height, refreshRate)));
    // An exit code of 0 from the tool ends the chain. The resulting mode is not read back here,
    // unlike in the fallback.
    if (setWithDisplayTool(display, width, height, refreshRate))
        return true;
    // This call returns false on every path, so control goes on to the fallback. In a session that
    // ignores display changes the tool step refuses and the fallback cannot apply a mode, so the
    // result is false.
    if (setDisplayResolutionUsingSystemCommand())
        return true;
    pluginLog(QStringLiteral(" ↩️ 回退到系统级设置"));
    return setDisplayResolutionSystemLevel(display, width, height, refreshRate);
}

bool DisplayModes::setMainDisplay(platform::DisplayId display)
{
    pluginLog(QStringLiteral(" 🖥️ 设置主显示器: %1").arg(display));
    // Comes before the Wayland check because nothing has to change: naming the current main
    // display succeeds in such a session too.
    if (display == displays().mainDisplay()) {
        pluginLog(QStringLiteral(" ℹ️ 显示器 %1 已经是主显示器").arg(display));
        return true;
    }
    if (refusedUnderWayland())
        return false;
    platform::BeginConfigurationResult begin = displays().beginConfiguration();
    // Both are tested because the configuration is dereferenced below; NoError without a
    // configuration counts as a failure as well.
    if (begin.error != platform::DisplayError::NoError || !begin.configuration) {
        pluginLog(QStringLiteral(" ❌ 无法开始显示器配置, 错误: %1").arg(begin.error));
        return false;
    }
    platform::DisplayConfiguration& configuration = *begin.configuration;
    // On macOS the main display is the one whose origin is (0, 0) on the desktop, so moving the
    // origin there is what makes the switch.
    if (const int error = configuration.configureOrigin(display, 0, 0); error != platform::DisplayError::NoError) {
        // A begun configuration is either completed or cancelled, so that no half-made change
        // stays pending. The error path of complete below does the same.
        configuration.cancel();
        pluginLog(QStringLiteral(" ❌ 配置显示器原点失败, 错误: %1").arg(error));
        pluginLog(QStringLiteral(" 💡 可能需要在系统设置中手动设置主显示器"));
        return false;
    }
    if (const int error = configuration.complete(true); error != platform::DisplayError::NoError) {
        configuration.cancel();
        pluginLog(QStringLiteral(" ❌ 完成显示器配置失败, 错误: %1").arg(error));
        return false;
    }
    pluginLog(QStringLiteral(" ✅ 显示器 %1 已设为主显示器").arg(display));
    return true;
}

int64_t DisplayModes::getMainDisplayId()
{
    const platform::DisplayId mainDisplay = displays().mainDisplay();
    pluginLog(QStringLiteral(" 🖥️ 主显示器: %1").arg(mainDisplay));
    // Widened to int64_t, the type in which the change notifications carry their display id too.
    return static_cast<int64_t>(mainDisplay);
}

}  // namespace tavrix::input_relay
