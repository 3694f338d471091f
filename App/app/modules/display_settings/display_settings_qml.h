#pragma once
// The monitor OSD controller as QML sees it: a singleton that is the
// registry's permanent instance (registry_singleton.h).

#include "App/app/modules/display_settings/display_settings_controller.h"
#include "App/core/registry_singleton.h"

#include <QtQml/qqml.h>

namespace tavrix {

struct DisplaySettingsControllerForeign {
    Q_GADGET
    QML_FOREIGN(tavrix::DisplaySettingsController)
    QML_NAMED_ELEMENT(DisplaySettingsController)
    QML_SINGLETON

public:
    static DisplaySettingsController* create(QQmlEngine*, QJSEngine*)
    {
        return registrySingleton<DisplaySettingsController>();
    }
};

}  // namespace tavrix
