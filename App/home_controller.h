#pragma once
// The home screen's controller: when registered it registers the other
// long-lived controllers in their fixed order (each only if none of its type
// is registered yet): the settings controller and the touch service, bound
// to the home route, then the monitor OSD controller, permanent.

#include "App/core/controller.h"
#include "App/core/settings_page_type.h"


namespace tavrix {

class ControllerRegistry;
class Scheduler;

class HomeController : public Controller {
    Q_OBJECT
    Q_PROPERTY(bool hasAccessibilityPermission READ hasAccessibilityPermission NOTIFY hasAccessibilityPermissionChanged)

public:
    explicit HomeController(ControllerRegistry& registry, Scheduler& scheduler, QObject* parent = nullptr);
    HomeController();

    void onInit() override;

    SettingsPageType currentPage() const { return m_currentPage; }
    bool hasAccessibilityPermission() const { return m_hasAccessibilityPermission; }

signals:
    void hasAccessibilityPermissionChanged();

private:
    ControllerRegistry& m_registry;
    Scheduler& m_scheduler;
    SettingsPageType m_currentPage = SettingsPageType::systemDisplay;
    bool m_hasAccessibilityPermission = false;
};

}  // namespace tavrix
