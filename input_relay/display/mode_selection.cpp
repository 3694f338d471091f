/*
 * Ranks the display modes of a requested size and picks one. Modes of other sizes are dropped
 * first; the rest are scored and sorted best first, and a requested refresh rate may then move the
 * choice further down the list. The rate is only a preference: when no candidate is near it, the
 * top score stands. The functions keep no state between calls, so a result depends on the
 * arguments alone.
 */
#include "input_relay/display/mode_selection.h"

#include "input_relay/plugin_log.h"

#include <algorithm>
#include <cmath>

namespace tavrix::input_relay {

namespace {
const QString kRetinaSuffix = QStringLiteral(" [Retina优化]");
}

bool hasPointSize(const platform::DisplayMode& mode, int64_t width, int64_t height)
{
    return mode.width == width && mode.height == height;
}

std::optional<int64_t> wholeHertz(double rate)
{
    // Rounding comes before the range test, and NaN or infinity passes through round() to be
    // caught below. The lower bound is inclusive because -2^63 itself fits.
    const double rounded = std::round(rate);
    // 2^63 is exactly representable; anything from there up does not fit.
    if (!std::isfinite(rounded) || rounded < -9223372036854775808.0 || rounded >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<int64_t>(rounded);
}

bool refreshRateMatches(double modeRate, std::optional<double> requested)
{
    // Strictly less than 1: 59.94 matches a request for 60, 59 does not. A NaN request matches
    // nothing.
    return !requested || std::fabs(modeRate - *requested) < 1.0;
}

ModeQuality evaluateModeQuality(const platform::DisplayMode& mode, int64_t targetWidth, int64_t targetHeight,
                                NativeResolution native, bool isRetina, bool preferHiDPI)
{
    if (!hasPointSize(mode, targetWidth, targetHeight))
        return {0, QStringLiteral("不匹配目标分辨率")};

    // The mode is known to have the target size here, so this comes out the same for all modes
    // scored against one target and native size.
    const bool isNative = hasPointSize(mode, native.width, native.height);
    const bool hidpi = mode.isHiDPI();
    ModeQuality quality;
    if (isNative && hidpi) {
        quality = isRetina ? ModeQuality{110, QStringLiteral("完美 (原生HiDPI)") + kRetinaSuffix}
                           : ModeQuality{100, QStringLiteral("完美 (原生HiDPI)")};
    } else if (isNative) {
        quality = {90, QStringLiteral("优秀 (原生分辨率)")};
    } else if (hidpi) {
        // A non-native HiDPI mode on a Retina display with the preference set gets 80 + 10 = 90,
        // then 95 if it runs at 60 Hz or more.
        quality.score = (isRetina ? 80 : 70) + (preferHiDPI ? 10 : 0);
        quality.description = QStringLiteral("良好 (HiDPI模式)") + (isRetina ? kRetinaSuffix : QString());
    } else {
        quality = {60, QStringLiteral("一般 (标准模式)")};
    }
    // The bonus is smaller than the gap between HiDPI and standard modes of one size, so a faster
    // rate cannot lift a standard mode above a HiDPI one: 60 + 5 stays below 70, and 90 + 5 below
    // 100. A 59.94 Hz mode gets no bonus.
    if (mode.refreshRate >= 60.0) {
        quality.score += 5;
        quality.description += QStringLiteral(" [高刷新率]");
    }
    pluginLog(QStringLiteral(" 📊 模式 %1x%2 @ %3Hz: 评分 %4, %5")
                  .arg(mode.width)
                  .arg(mode.height)
                  .arg(mode.refreshRate)
                  .arg(quality.score)
                  .arg(quality.description));
    return quality;
}

ModeChoice selectBestDisplayMode(const std::vector<platform::DisplayMode>& availableModes, int64_t targetWidth,
                                 int64_t targetHeight, std::optional<double> targetRefreshRate, NativeResolution native,
                                 bool isRetina, bool preferHiDPI)
{
    pluginLog(QStringLiteral(" 🎯 选择最佳模式: 目标 %1x%2, 原生 %3x%4")
                  .arg(targetWidth)
                  .arg(targetHeight)
                  .arg(native.width)
                  .arg(native.height));

    struct Candidate {
        platform::DisplayMode mode;
        int score;
    };
    std::vector<Candidate> candidates;
    for (const auto& mode : availableModes) {
        if (!hasPointSize(mode, targetWidth, targetHeight))
            continue;
        candidates.push_back(
            {mode, evaluateModeQuality(mode, targetWidth, targetHeight, native, isRetina, preferHiDPI).score});
    }
    if (candidates.empty()) {
        pluginLog(QStringLiteral(" ❌ 没有 %1x%2 的模式").arg(targetWidth).arg(targetHeight));
        return {std::nullopt, QStringLiteral("无匹配模式")};
    }
    // Equal scores keep the system's order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });

    const Candidate* chosen = &candidates.front();
    // Takes the first match in score order, not the closest rate: for a request of 59.5, a 60 Hz
    // mode scoring 75 wins over a 59.94 Hz one scoring 70.
    if (targetRefreshRate) {
        const auto within = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) {
            return refreshRateMatches(c.mode.refreshRate, targetRefreshRate);
        });
        if (within != candidates.end())
            chosen = &*within;
    }
    // A candidate keeps only its score, so the description is worked out again from the same
    // inputs. This also logs the chosen mode a second time.
    const ModeQuality quality =
        evaluateModeQuality(chosen->mode, targetWidth, targetHeight, native, isRetina, preferHiDPI);
    pluginLog(QStringLiteral(" ✅ 选中模式 %1x%2 @ %3Hz (%4)")
                  .arg(chosen->mode.width)
                  .arg(chosen->mode.height)
                  .arg(chosen->mode.refreshRate)
                  .arg(quality.description));
    return {chosen->mode, quality.description};
}

}  // namespace tavrix::input_relay
