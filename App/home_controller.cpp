#include "App/home_controller.h"

#include "App/app/modules/display_settings/display_settings_controller.h"
#include "App/app/modules/settings/settings_controller.h"
#include "App/core/controller_registry.h"
#include "App/core/scheduler.h"
#include "App/hid_touch_controller.h"
#include "App/update/auto_updater.h"
#include "App/utils/launch_at_startup.h"

namespace tavrix {

HomeController::HomeController(ControllerRegistry& registry, Scheduler& scheduler, QObject* parent)
    : Controller(parent), m_registry(registry), m_scheduler(scheduler)
{
}

HomeController::HomeController() : HomeController(ControllerRegistry::instance(), Scheduler::instance()) {}

void HomeController::onInit()
{
    Controller::onInit();
    if (!m_registry.isRegistered<SettingsController>())
        m_registry.put(std::make_unique<SettingsController>(m_scheduler, update::AutoUpdater::instance(),
                                                            LaunchAtStartup::instance()),
                       false);
    if (!m_registry.isRegistered<HidTouchController>())
        m_registry.put(std::make_unique<HidTouchController>(m_scheduler), false);
    if (!m_registry.isRegistered<DisplaySettingsController>())
        m_registry.put(std::make_unique<DisplaySettingsController>(m_scheduler), true);
}

}  // namespace tavrix
