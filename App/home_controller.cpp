#include "App/home_controller.h"

#include "App/app/modules/display_settings/display_settings_controller.h"
#include "App/core/controller_registry.h"
#include "App/core/scheduler.h"
#include "App/hid_touch_controller.h"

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
    if (!m_registry.isRegistered<DisplaySettingsController>()) {
        m_registry.put(std::make_unique<DisplaySettingsController>(m_scheduler), true);
        // The touch service finding the monitor again is the first sign that
        // its OSD interface is back too.
        auto* touch = m_registry.find<HidTouchController>();
        auto* settings = m_registry.find<DisplaySettingsController>();
        if (touch && settings) {
            connect(touch, &HidTouchController::isConnectedChanged, settings, [touch, settings] {
                if (touch->isConnected())
                    settings->reconnectOsd();
            });
        }
    }
}

}  // namespace tavrix
