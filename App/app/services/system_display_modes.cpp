// The system display controller's modes and rates: the resolutions and refresh
// rates the selected display offers, and the changes of resolution, refresh
// rate and rotation (each tried through the plugin's ways in turn).

#include "App/app/services/system_display_controller.h"

#include "App/app/services/system_display_texts.h"

#include "App/core/console.h"
#include "App/core/guarded_wait.h"
#include "App/display_tool/ffi_api.h"
#include "App/language/common_utils.h"
#include "App/relay_client/input_relay.h"
#include "App/utils/text_format.h"

#include <stdexcept>

namespace tavrix {
namespace {

using system_display::DisplayModeValue;

std::optional<double> realValue(const engine::EncodableMap& map, const char* key)
{
    const engine::EncodableValue* value = map.find(key);
    if (!value)
        return std::nullopt;
    if (const auto real = value->toDouble())
        return real;
    if (const auto whole = value->toInt())
        return double(*whole);
    return std::nullopt;
}

std::vector<DisplayModeValue> modesFromPlugin(const std::vector<engine::EncodableMap>& maps)
{
    std::vector<DisplayModeValue> modes;
    modes.reserve(maps.size());
    for (const auto& map : maps)
        modes.push_back(system_display::modeFromPluginData(map));
    return modes;
}

QString resolutionText(int64_t width, int64_t height)
{
    return QStringLiteral("%1 × %2").arg(width).arg(height);
}

QString refreshRateText(double refreshRate)
{
    return QStringLiteral("%1 Hz").arg(qRound(refreshRate));
}

QString rotationText(int64_t degrees)
{
    return QStringLiteral("%1°").arg(degrees);
}

void print(const QString& line)
{
    Console::print(line);
}

}  // namespace

// ---------------------------------------------------------------- resolutions and rates

QCoro::Task<void> SystemDisplayController::loadResolutions()
{
    if (!m_selectedDisplay)
        co_return;
    const DisplayInfo display = *m_selectedDisplay;
    m_isLoadingResolutions = true;
    emit notify();
    std::vector<system_display::ResolutionEntry> resolutions;
    std::optional<int> index;
    try {
        const auto maps = co_await untilClosed(lifetime(), InputRelay::getAvailableResolutions(display.displayId));
        print(QStringLiteral("获取到 %1 个显示模式").arg(maps.size()));
        const QLocale locale = AppLocale::current();
        resolutions = system_display::processResolutions(modesFromPlugin(maps), display, locale);
        index = system_display::currentResolutionIndex(resolutions, display, locale);
    } catch (const std::exception& e) {
        print(QStringLiteral("加载分辨率信息失败: ") + text::errorText(e));
        resolutions.clear();
        index.reset();
    }
    m_resolutions = std::move(resolutions);
    m_currentResolutionIndex = index;
    m_isLoadingResolutions = false;
    emit notify();
}

QCoro::Task<void> SystemDisplayController::refreshResolutions()
{
    co_await untilClosed(lifetime(), loadResolutions());
}

QCoro::Task<void> SystemDisplayController::loadRefreshRates()
{
    if (!m_selectedDisplay)
        co_return;
    const DisplayInfo display = *m_selectedDisplay;
    m_isLoadingRefreshRates = true;
    emit notify();
    try {
        const auto maps = co_await untilClosed(lifetime(), InputRelay::getAvailableResolutions(display.displayId));
        m_refreshRates =
            system_display::processRefreshRates(modesFromPlugin(maps), int64_t(display.width), int64_t(display.height));
        m_currentRefreshRate = co_await untilClosed(lifetime(), getCurrentRefreshRate());
    } catch (const std::exception& e) {
        print(QStringLiteral("加载刷新率信息失败: ") + text::errorText(e));
        m_refreshRates.clear();
        m_currentRefreshRate.reset();
    }
    m_isLoadingRefreshRates = false;
    emit notify();
}

QCoro::Task<void> SystemDisplayController::refreshRefreshRates()
{
    co_await untilClosed(lifetime(), loadRefreshRates());
}

QCoro::Task<double> SystemDisplayController::getCurrentRefreshRate()
{
    const std::vector<double> offered = m_refreshRates;
    try {
        if (!m_selectedDisplay)
            throw std::runtime_error("no display selected");
        const engine::EncodableMap mode =
            co_await untilClosed(lifetime(), InputRelay::getDisplayResolution(m_selectedDisplay->displayId));
        co_return system_display::shownRefreshRate(offered, realValue(mode, "refreshRate"));
    } catch (const std::exception& e) {
        print(QStringLiteral("获取当前刷新率失败: ") + text::errorText(e));
    }
    co_return offered.empty() ? 60.0 : offered.front();
}

// ---------------------------------------------------------------- changes

QCoro::Task<void> SystemDisplayController::refreshAfterResolutionChange(QString method, int64_t width, int64_t height)
{
    co_await untilClosed(lifetime(), refreshAfterSettings());
    co_await untilClosed(lifetime(), refreshResolutions());
    print(QStringLiteral("✅ 分辨率设置成功 (%1): %2x%3").arg(method).arg(width).arg(height));
}

QCoro::Task<void> SystemDisplayController::setDisplayResolution(int64_t displayId, int64_t width, int64_t height)
{
    emit notify();
    QString failure;
    try {
        const engine::EncodableMap current =
            co_await untilClosed(lifetime(), InputRelay::getDisplayResolution(displayId));
        const std::optional<double> refreshRate = realValue(current, "refreshRate");
        const engine::EncodableMap native =
            co_await untilClosed(lifetime(), InputRelay::getDisplayNativeResolution(displayId));
        const bool retina = co_await untilClosed(lifetime(), InputRelay::isRetinaDisplay(displayId));
        const auto nativeWidth = realValue(native, "width"), nativeHeight = realValue(native, "height");
        print(QStringLiteral("🖥️ 设置分辨率 %1x%2, 当前刷新率: %3, 原生分辨率: %4x%5, Retina: %6")
                  .arg(width)
                  .arg(height)
                  .arg(refreshRate ? QString::number(*refreshRate) : QStringLiteral("未知"))
                  .arg(nativeWidth.value_or(0))
                  .arg(nativeHeight.value_or(0))
                  .arg(retina ? QStringLiteral("是") : QStringLiteral("否")));

        QString method = QStringLiteral("displayplacer");
        bool ok = co_await untilClosed(
            lifetime(), m_ffi.ffiSetDisplayResolution(displayId, width, height, refreshRate.value_or(60.0)));
        if (!ok) {
            method = QStringLiteral("AppleScript");
            print(QStringLiteral("🔄 displayplacer 失败，尝试 AppleScript 方法..."));
            ok = co_await untilClosed(
                lifetime(), InputRelay::setDisplayResolutionAppleScript(displayId, width, height, refreshRate));
        }
        if (!ok) {
            method = QStringLiteral("SystemLevel");
            print(QStringLiteral("🔄 AppleScript 失败，尝试系统级方法..."));
            ok = co_await untilClosed(
                lifetime(), InputRelay::setDisplayResolutionSystemLevel(displayId, width, height, refreshRate));
        }
        if (!ok) {
            method = QStringLiteral("Optimized");
            print(QStringLiteral("🔄 系统级方法失败，尝试优化方法..."));
            ok = co_await untilClosed(lifetime(),
                                      InputRelay::setDisplayResolutionOptimized(displayId, width, height, refreshRate));
            if (ok) {
                const bool isNative =
                    nativeWidth && nativeHeight && int64_t(*nativeWidth) == width && int64_t(*nativeHeight) == height;
                print(isNative
                          ? QStringLiteral("🎯 使用原生分辨率，显示效果最佳")
                          : QStringLiteral(
                              "⚠️ 非原生分辨率可能导致显示模糊，建议使用系统偏好设置"));
            }
        }
        if (!ok) {
            method = QStringLiteral("Standard");
            print(QStringLiteral("🔄 优化方法失败，尝试标准方法..."));
            ok = co_await untilClosed(lifetime(),
                                      InputRelay::setDisplayResolution(displayId, width, height, refreshRate));
            if (!ok)
                print(QStringLiteral("❌ 所有方法都失败，可能需要手动设置"));
        }
        if (ok)
            co_await untilClosed(lifetime(), refreshAfterResolutionChange(method, width, height));
        else
            reportRefusedChange(system_display::texts::resolution, resolutionText(width, height));
        co_return;
    } catch (const std::exception& e) {
        failure = text::errorText(e);
    }
    print(QStringLiteral("❌ 设置分辨率时发生异常: ") + failure);
    try {
        const engine::EncodableMap current =
            co_await untilClosed(lifetime(), InputRelay::getDisplayResolution(displayId));
        const bool ok = co_await untilClosed(
            lifetime(), InputRelay::setDisplayResolution(displayId, width, height, realValue(current, "refreshRate")));
        if (ok) {
            co_await untilClosed(lifetime(), refreshAfterResolutionChange(QStringLiteral("Standard"), width, height));
            co_return;
        }
    } catch (const std::exception& e) {
        print(QStringLiteral("❌ 降级方法也异常: ") + text::errorText(e));
    }
    reportRefusedChange(system_display::texts::resolution, resolutionText(width, height));
}

QCoro::Task<void> SystemDisplayController::setDisplayRefreshRate(int64_t displayId, double refreshRate)
{
    try {
        const engine::EncodableMap current =
            co_await untilClosed(lifetime(), InputRelay::getDisplayResolution(displayId));
        const auto width = realValue(current, "width"), height = realValue(current, "height");
        if (!width || !height)
            throw std::runtime_error("当前显示模式没有宽高");
        const bool ok = co_await untilClosed(
            lifetime(), InputRelay::setDisplayResolution(displayId, int64_t(*width), int64_t(*height), refreshRate));
        if (!ok) {
            reportRefusedChange(system_display::texts::refreshRate, refreshRateText(refreshRate));
            co_return;
        }
        co_await untilClosed(lifetime(), refreshAfterSettings());
        co_await untilClosed(lifetime(), refreshRefreshRates());
    } catch (const std::exception& e) {
        print(QStringLiteral("设置显示器刷新率时发生异常: ") + text::errorText(e));
        reportRefusedChange(system_display::texts::refreshRate, refreshRateText(refreshRate));
    }
}

QCoro::Task<void> SystemDisplayController::setDisplayRotation(int64_t displayId, int64_t rotation)
{
    print(QStringLiteral("🔄 设置显示器 %1 旋转: %2°").arg(displayId).arg(rotation));
    try {
        const int64_t mainId = co_await untilClosed(lifetime(), InputRelay::getMainDisplayId());
        if (displayId == mainId) {
            print(QStringLiteral("主显示器不支持旋转"));
            co_return;
        }
        const bool ok = co_await untilClosed(lifetime(), m_ffi.ffiSetDisplayRotation(displayId, rotation));
        if (!ok) {
            print(QStringLiteral("❌ 显示器 %1 旋转到 %2° 失败").arg(displayId).arg(rotation));
            reportRefusedChange(system_display::texts::rotation, rotationText(rotation));
            co_return;
        }
        m_currentRotation = rotation;
        emit notify();
        co_await untilClosed(lifetime(), refreshAfterSettings());
        print(QStringLiteral("✅ 显示器 %1 已旋转到 %2°").arg(displayId).arg(rotation));
    } catch (const std::exception& e) {
        print(QStringLiteral("设置显示器旋转失败: ") + text::errorText(e));
        reportRefusedChange(system_display::texts::rotation, rotationText(rotation));
    }
}

}  // namespace tavrix
