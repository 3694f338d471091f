#pragma once
// The home screen's controller: when registered it registers the other
// long-lived controllers in their fixed order (each only if none of its type
// is registered yet): the settings controller and the touch service, bound
// to the home route, then the monitor OSD controller and the system display
// controller, permanent. It establishes the accessibility permission (two
// checks, a pointer test when they disagree, the system prompt and the
// settings pane when it is missing), gives the plugin's display list to the
// system display controller, and switches the page the home screen's content
// area shows (the monitor settings page re-reads the monitor a second after
// it is chosen).

#include "App/app/services/display_list_source.h"
#include "App/core/controller.h"
#include "App/core/settings_page_type.h"
#include "App/model/display_info.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace tavrix {

class ControllerRegistry;
class FfiApi;
class Scheduler;

class HomeController : public Controller, public DisplayListSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the registry owns the HomeController; QML reaches it through HomeViewModel")
    // The SettingsPageType index of the page shown.
    Q_PROPERTY(int currentPage READ currentPageIndex NOTIFY notify)

public:
    // The system's own trust query (the display services' AXIsProcessTrusted).
    using DirectPermissionCheck = std::function<bool()>;

    HomeController(ControllerRegistry& registry, Scheduler& scheduler, FfiApi& ffi, QObject* parent = nullptr);
    HomeController(ControllerRegistry& registry, Scheduler& scheduler, QObject* parent = nullptr);
    HomeController();

    void onInit() override;

    static constexpr int64_t kDisplayRefreshDelayMs = 1000;

    SettingsPageType currentPage() const { return m_currentPage; }
    int currentPageIndex() const { return static_cast<int>(m_currentPage); }
    void switchPage(SettingsPageType page);
    // From QML, by SettingsPageType index; an index out of range is ignored.
    Q_INVOKABLE void switchPage(int pageIndex);
    bool hasAccessibilityPermission() const { return m_hasAccessibilityPermission; }
    void setDirectPermissionCheck(DirectPermissionCheck check) { m_directCheck = std::move(check); }

    QCoro::Task<std::vector<DisplayInfo>> getDisplayInfo() override;
    QCoro::Task<void> openAccessibilitySettings();
    // The permission flow; started without waiting at start-up.
    QCoro::Task<void> checkAccessibilityPermission();

signals:
    void hasAccessibilityPermissionChanged();

private:
    QCoro::Task<bool> checkAccessibilityPermissionWithFallback();
    QCoro::Task<bool> testAccessibilityPermissionWithAction();
    QCoro::Task<bool> handleDMGPermissionIssue();
    QCoro::Task<void> refreshAccessibilityPermissionCache();
    QCoro::Task<void> requestAccessibilityPermission();
    void setHasAccessibilityPermission(bool value);

    ControllerRegistry& m_registry;
    Scheduler& m_scheduler;
    FfiApi& m_ffi;
    DirectPermissionCheck m_directCheck;
    SettingsPageType m_currentPage = SettingsPageType::systemDisplay;
    bool m_hasAccessibilityPermission = false;
};

}  // namespace tavrix
