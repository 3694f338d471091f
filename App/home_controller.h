#pragma once
// The home screen's controller: when registered it registers the other
// long-lived controllers in their fixed order (each only if none of its type
// is registered yet): the touch service, bound to the home route, then the
// monitor OSD controller, permanent. It switches the page the home screen's
// content area shows (the monitor settings page re-reads the monitor a second
// after it is chosen).

#include "App/core/controller.h"
#include "App/core/settings_page_type.h"

#include <QtQml/qqmlregistration.h>

#include <cstdint>


namespace tavrix {

class ControllerRegistry;
class Scheduler;

class HomeController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the registry owns the HomeController; QML reaches it through Controllers.home")
    // The SettingsPageType index of the page shown.
    Q_PROPERTY(int currentPage READ currentPageIndex NOTIFY notify)
    Q_PROPERTY(bool hasAccessibilityPermission READ hasAccessibilityPermission NOTIFY hasAccessibilityPermissionChanged)

public:
    explicit HomeController(ControllerRegistry& registry, Scheduler& scheduler, QObject* parent = nullptr);
    HomeController();

    void onInit() override;

    static constexpr int64_t kDisplayRefreshDelayMs = 1000;

    SettingsPageType currentPage() const { return m_currentPage; }
    int currentPageIndex() const { return static_cast<int>(m_currentPage); }
    void switchPage(SettingsPageType page);
    // From QML, by SettingsPageType index; an index out of range is ignored.
    Q_INVOKABLE void switchPage(int pageIndex);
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
