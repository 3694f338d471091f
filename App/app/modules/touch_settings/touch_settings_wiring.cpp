#include "App/app/modules/touch_settings/touch_settings_wiring.h"

#include "App/app/modules/touch_settings/touch_settings_controller.h"
#include "App/app/services/hid_touch_controller.h"
#include "App/core/controller_registry.h"
#include "engine/desktop_session.h"

#include <QPointer>

namespace tavrix {

void connectGestureSettings(ControllerRegistry& registry)
{
    auto* touch = registry.find<HidTouchController>();
    TouchSettingsController* settings = registry.find<TouchSettingsController>();
    if (!settings) {
        const bool compositorHandlesTouch = touch ? touch->compositorHandlesTouch() : engine::isWaylandSession();
        settings = &registry.put(std::make_unique<TouchSettingsController>(compositorHandlesTouch), /*permanent=*/true);
    }
    if (touch)
        connectGestureSettings(*settings, *touch);
}

void connectGestureSettings(TouchSettingsController& settings, HidTouchController& touch)
{
    settings.setApplier([touch = QPointer(&touch)](const GestureSettings& value) {
        if (touch)
            touch->setGestureSettings(value);
    });
}

}  // namespace tavrix
