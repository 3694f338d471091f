// The system display controller's display list and selection: reading the
// connected displays, choosing (and remembering) the selected one, and the
// fingerprint check that re-reads the list when the arrangement changed.

#include "App/app/services/system_display_controller.h"

#include "App/app/services/system_display_texts.h"

#include "App/core/console.h"
#include "App/core/detached_call.h"
#include "App/core/guarded_wait.h"
#include "App/utils/notification_service.h"
#include "App/utils/sp.h"
#include "App/utils/text_format.h"

#include <algorithm>
#include <stdexcept>

namespace tavrix {
namespace {

// id-x-y-width-height-rotation-main per display, joined by "|".
QString configHash(const std::vector<DisplayInfo>& displays)
{
    QStringList parts;
    for (const DisplayInfo& d : displays)
        parts << QStringLiteral("%1-%2-%3-%4-%5-%6-%7")
                     .arg(d.displayId)
                     .arg(d.x)
                     .arg(d.y)
                     .arg(d.width)
                     .arg(d.height)
                     .arg(d.rotation)
                     .arg(d.isMain ? QStringLiteral("true") : QStringLiteral("false"));
    return QString::number(qHash(parts.join(QLatin1Char('|')), size_t(0)));
}

}  // namespace

// ---------------------------------------------------------------- display list

QCoro::Task<std::vector<DisplayInfo>> SystemDisplayController::readDisplays()
{
    if (!m_displaySource || !m_displaySourceAlive)
        throw std::runtime_error("HomeController is not registered");
    co_return co_await untilClosed(lifetime(), m_displaySource->getDisplayInfo());
}

bool SystemDisplayController::chooseSelection(std::optional<int64_t> cachedId)
{
    const std::optional<int64_t> id =
        cachedId ? cachedId : (m_selectedDisplay ? std::optional(m_selectedDisplay->displayId) : std::nullopt);
    if (!id || m_displays.empty()) {
        m_selectedDisplay = m_displays.empty() ? std::nullopt : std::optional(m_displays.front());
        return false;
    }
    const auto found =
        std::find_if(m_displays.begin(), m_displays.end(), [&](const DisplayInfo& d) { return d.displayId == *id; });
    m_selectedDisplay = found != m_displays.end() ? *found : m_displays.front();
    return cachedId.has_value() && found != m_displays.end();
}

void SystemDisplayController::startPartialLoads()
{
    startDetached(refreshColorProfileInfo(), QStringLiteral("加载颜色描述文件失败: "));
    startDetached(loadResolutions(), QStringLiteral("加载分辨率信息失败: "));
    startDetached(loadRefreshRates(), QStringLiteral("加载刷新率信息失败: "));
}

QCoro::Task<void> SystemDisplayController::loadDisplayInfo()
{
    m_isLoading = true;
    emit notify();
    QString failure;
    try {
        std::vector<DisplayInfo> displays = co_await untilClosed(lifetime(), readDisplays());
        const std::optional<int64_t> cachedId =
            co_await untilClosed(lifetime(), Sp::getInt(PrefKeys::cachedSelectedDisplayId));
        m_displays = std::move(displays);
        const bool hadId = cachedId || m_selectedDisplay;
        const bool restored = chooseSelection(cachedId);
        if (!hadId && m_selectedDisplay)
            Console::print(QStringLiteral("使用默认显示器选择: ID %1").arg(m_selectedDisplay->displayId));
        if (restored)
            Console::print(QStringLiteral("成功恢复缓存的显示器选择: ID %1").arg(*cachedId));
        m_currentRotation = m_selectedDisplay ? m_selectedDisplay->rotation : 0;
        startPartialLoads();
        emit notify();
        m_lastDisplayConfigHash = configHash(m_displays);
    } catch (const std::exception& e) {
        failure = text::errorText(e);
    }
    if (!failure.isNull()) {
        Console::print(QStringLiteral("加载显示器信息失败: ") + failure);
        NotificationService::instance().error(localizedText(system_display::texts::loadFailed),
                                              localizedText(system_display::texts::loadFailedMessage) + failure);
    }
    m_isLoading = false;
    emit notify();
}

QCoro::Task<void> SystemDisplayController::refreshDisplayInfo()
{
    co_await untilClosed(lifetime(), loadDisplayInfo());
}

QCoro::Task<QString> SystemDisplayController::getDisplayConfigHash()
{
    try {
        co_return configHash(co_await untilClosed(lifetime(), readDisplays()));
    } catch (const std::exception& e) {
        Console::print(QStringLiteral("获取显示器配置哈希值失败: ") + text::errorText(e));
    }
    // Differs from any fingerprint, so the next comparison sees a change.
    co_return QString::number(m_scheduler.wallClock().toMSecsSinceEpoch());
}

QCoro::Task<void> SystemDisplayController::checkAndRefreshDisplayConfig()
{
    try {
        const QString hash = co_await untilClosed(lifetime(), getDisplayConfigHash());
        if (hash == m_lastDisplayConfigHash)
            co_return;
        Console::print(QStringLiteral("检测到显示器配置变化，自动刷新界面"));
        m_lastDisplayConfigHash = hash;
        co_await untilClosed(lifetime(), silentRefreshDisplayInfo());
    } catch (const std::exception& e) {
        Console::print(QStringLiteral("检查显示器配置变化时发生错误: ") + text::errorText(e));
    }
}

QCoro::Task<void> SystemDisplayController::silentRefreshDisplayInfo()
{
    try {
        std::vector<DisplayInfo> displays = co_await untilClosed(lifetime(), readDisplays());
        const std::optional<int64_t> cachedId =
            co_await untilClosed(lifetime(), Sp::getInt(PrefKeys::cachedSelectedDisplayId));
        m_displays = std::move(displays);
        chooseSelection(cachedId);
        m_currentRotation = m_selectedDisplay ? m_selectedDisplay->rotation : 0;
        if (m_selectedDisplay) {
            // Started together, awaited together.
            QCoro::Task<void> profile = refreshColorProfileInfo();
            QCoro::Task<void> resolutions = loadResolutions();
            QCoro::Task<void> rates = loadRefreshRates();
            co_await untilClosed(lifetime(), std::move(profile));
            co_await untilClosed(lifetime(), std::move(resolutions));
            co_await untilClosed(lifetime(), std::move(rates));
        } else {
            m_currentColorProfile.reset();
            m_availableColorSpaces.clear();
            m_resolutions.clear();
            m_currentResolutionIndex.reset();
            m_refreshRates.clear();
            m_currentRefreshRate.reset();
        }
        emit notify();
    } catch (const std::exception& e) {
        Console::print(QStringLiteral("静默刷新显示器信息失败: ") + text::errorText(e));
    }
}

// ---------------------------------------------------------------- selection

void SystemDisplayController::selectDisplay(const DisplayInfo& display)
{
    if (m_selectedDisplay && m_selectedDisplay->displayId == display.displayId)
        return;
    m_selectedDisplay = display;
    m_currentRotation = display.rotation;
    startDetached(cacheSelectedId(display.displayId), QStringLiteral("缓存显示器ID失败: "));
    startDetached(loadColorProfileInfo(display.displayId), QStringLiteral("加载颜色描述文件失败: "));
    startDetached(loadResolutions(), QStringLiteral("加载分辨率信息失败: "));
    startDetached(loadRefreshRates(), QStringLiteral("加载刷新率信息失败: "));
    emit notify();
}

void SystemDisplayController::selectDisplayById(qint64 displayId)
{
    const auto found = std::find_if(m_displays.begin(), m_displays.end(),
                                    [&](const DisplayInfo& d) { return d.displayId == displayId; });
    if (found != m_displays.end())
        selectDisplay(*found);
}

QCoro::Task<void> SystemDisplayController::cacheSelectedId(int64_t displayId)
{
    const bool stored = co_await untilClosed(lifetime(), Sp::setInt(PrefKeys::cachedSelectedDisplayId, displayId));
    if (stored)
        Console::print(QStringLiteral("已缓存显示器选择: ID %1").arg(displayId));
    else
        Console::print(QStringLiteral("缓存显示器ID失败: 写入偏好设置失败"));
}

}  // namespace tavrix
