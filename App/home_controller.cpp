#include "App/home_controller.h"

#include "App/app/modules/display_settings/display_settings_controller.h"
#include "App/core/controller_registry.h"
#include "App/core/detached_call.h"
#include "App/core/scheduler.h"
#include "App/hid_touch_controller.h"
#include "App/utils/log.h"

namespace tavrix {

HomeController::HomeController(ControllerRegistry& registry, Scheduler& scheduler, QObject* parent)
    : Controller(parent), m_registry(registry), m_scheduler(scheduler)
{
}

HomeController::HomeController() : HomeController(ControllerRegistry::instance(), Scheduler::instance()) {}

void HomeController::onInit()
{
    Controller::onInit();
    if (!m_registry.isRegistered<HidTouchController>())
        m_registry.put(std::make_unique<HidTouchController>(m_scheduler), false);
    if (!m_registry.isRegistered<DisplaySettingsController>())
        m_registry.put(std::make_unique<DisplaySettingsController>(m_scheduler), true);
}

void HomeController::switchPage(int pageIndex)
{
    if (pageIndex < 0 || pageIndex > static_cast<int>(SettingsPageType::other))
        return;
    switchPage(static_cast<SettingsPageType>(pageIndex));
}

void HomeController::switchPage(SettingsPageType page)
{
    m_currentPage = page;
    if (page == SettingsPageType::display) {
        // Each switch schedules its own refresh, a second after it.
        try {
            auto* osd = m_registry.find<DisplaySettingsController>();
            if (!osd)
                throw std::runtime_error("DisplaySettingsController is not registered");
            m_scheduler.singleShot(kDisplayRefreshDelayMs, [osd, alive = osd->lifetime().watch()] {
                startDetached(alive, [osd] { return osd->refreshAllSettings(); },
                              QStringLiteral("❌ 刷新显示设置失败: "));
            });
        } catch (const std::exception& e) {
            Log::e(QStringLiteral("❌ 刷新显示设置失败: ") + QString::fromUtf8(e.what()));
        }
    }
    emit notify();
}

}  // namespace tavrix
