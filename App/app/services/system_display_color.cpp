// The system display controller's colour: the selected display's colour
// profile and the colour spaces it offers, and the change of colour space.

#include "App/app/services/system_display_controller.h"

#include "App/core/console.h"
#include "App/core/guarded_wait.h"
#include "App/relay_client/input_relay.h"
#include "App/utils/text_format.h"

namespace tavrix {

QCoro::Task<void> SystemDisplayController::refreshColorProfileInfo()
{
    if (m_selectedDisplay)
        co_await untilClosed(lifetime(), loadColorProfileInfo(m_selectedDisplay->displayId));
}

QCoro::Task<void> SystemDisplayController::loadColorProfileInfo(int64_t displayId)
{
    if (!m_selectedDisplay || m_selectedDisplay->displayId != displayId)
        co_return;
    QCoro::Task<void> profile = loadCurrentColorProfile(displayId);
    QCoro::Task<void> spaces = loadAvailableColorSpaces(displayId);
    co_await untilClosed(lifetime(), std::move(profile));
    co_await untilClosed(lifetime(), std::move(spaces));
}

QCoro::Task<void> SystemDisplayController::loadCurrentColorProfile(int64_t displayId)
{
    m_isLoadingColorProfile = true;
    emit notify();
    std::optional<engine::EncodableMap> profile;
    try {
        profile = co_await untilClosed(lifetime(), InputRelay::getDisplayColorProfile(displayId));
    } catch (const std::exception& e) {
        Console::print(QStringLiteral("加载当前颜色描述文件失败: ") + text::errorText(e));
    }
    m_currentColorProfile = std::move(profile);
    m_isLoadingColorProfile = false;
    emit notify();
}

QCoro::Task<void> SystemDisplayController::loadAvailableColorSpaces(int64_t displayId)
{
    m_isLoadingColorSpaces = true;
    emit notify();
    std::vector<engine::EncodableMap> spaces;
    try {
        spaces = co_await untilClosed(lifetime(), InputRelay::getAvailableColorSpaces(displayId));
    } catch (const std::exception& e) {
        Console::print(QStringLiteral("加载可用色彩空间失败: ") + text::errorText(e));
    }
    m_availableColorSpaces = std::move(spaces);
    m_isLoadingColorSpaces = false;
    emit notify();
}

QCoro::Task<void> SystemDisplayController::setDisplayColorSpace(int64_t displayId, QString colorSpaceName)
{
    try {
        const bool ok =
            co_await untilClosed(lifetime(), InputRelay::setDisplayColorSpace(colorSpaceName.toStdString(), displayId));
        if (!ok)
            co_return;
        co_await untilClosed(lifetime(), refreshAfterSettings());
        co_await untilClosed(lifetime(), refreshColorProfileInfo());
    } catch (const std::exception& e) {
        Console::print(QStringLiteral("设置显示器色彩空间失败: ") + text::errorText(e));
    }
}

}  // namespace tavrix
