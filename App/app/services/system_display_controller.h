#pragma once
// The system side of display configuration for the screens: the connected
// displays, the selected one (remembered across starts), and for it the
// resolutions, refresh rates, colour spaces, colour profile and rotation.
// Changes go through the display tool and the plugin; the display list is
// re-read after each change, every 3 s when its fingerprint changed, and when
// the application comes back to the foreground.

#include "App/app/services/display_list_source.h"
#include "App/app/services/resolution_list.h"
#include "App/core/controller.h"
#include "App/core/scheduler.h"
#include "App/display_tool/tool_process.h"
#include "App/model/display_info.h"
#include "App/touch/system_display_refresher.h"
#include "App/utils/localized_text.h"
#include "engine/encodable_value.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace tavrix {

class ControllerRegistry;
class FfiApi;
class NotificationService;

enum class AppLifecycleState { detached, resumed, inactive, hidden, paused };

class SystemDisplayController : public Controller, public SystemDisplayRefresher {
    Q_OBJECT

public:
    static constexpr int64_t kCheckIntervalMs = 3000;
    static constexpr int64_t kSettleDelayMs = 500;

    using ProgramRunner = std::function<QCoro::Task<display_tool::ToolRun>(QString, QStringList)>;
    using ProgramLookup = std::function<bool(const QString&)>;
    using ProgramStarter = std::function<bool(const QString&, const QStringList&)>;

    // `displays`: where the display list is read (the home controller, which
    // registers this controller); null: reading the list fails.
    SystemDisplayController(ControllerRegistry& registry, Scheduler& scheduler, FfiApi& ffi,
                            DisplayListSource* displays = nullptr, QObject* parent = nullptr);
    SystemDisplayController();
    ~SystemDisplayController() override;

    // Outside programs for opening the system settings: run and awaited, looked
    // up on the PATH, started and left running. On Linux the desktop's own
    // display settings program is chosen by XDG_CURRENT_DESKTOP.
    void setPrograms(ProgramRunner runner, ProgramLookup exists, ProgramStarter starter);

    void onInit() override;
    void onClose() override;
    void didChangeAppLifecycleState(AppLifecycleState state);

    // ---- state ----
    const std::vector<DisplayInfo>& displays() const { return m_displays; }
    const std::optional<DisplayInfo>& selectedDisplay() const { return m_selectedDisplay; }
    bool isLoading() const { return m_isLoading; }
    int currentRotation() const { return int(m_currentRotation); }
    const std::optional<engine::EncodableMap>& currentColorProfile() const { return m_currentColorProfile; }
    const std::vector<engine::EncodableMap>& availableColorSpaces() const { return m_availableColorSpaces; }
    const std::vector<system_display::ResolutionEntry>& resolutions() const { return m_resolutions; }
    std::optional<int> currentResolutionIndex() const { return m_currentResolutionIndex; }
    const std::vector<double>& refreshRates() const { return m_refreshRates; }
    std::optional<double> currentRefreshRate() const { return m_currentRefreshRate; }
    bool isLoadingResolutions() const { return m_isLoadingResolutions; }
    bool isLoadingRefreshRates() const { return m_isLoadingRefreshRates; }
    bool isLoadingColorProfile() const { return m_isLoadingColorProfile; }
    bool isLoadingColorSpaces() const { return m_isLoadingColorSpaces; }
    std::optional<QString> lastDisplayConfigHash() const { return m_lastDisplayConfigHash; }

    // ---- loads ----
    QCoro::Task<void> loadDisplayInfo();
    QCoro::Task<void> refreshDisplayInfo() override;
    void selectDisplay(const DisplayInfo& display);
    Q_INVOKABLE void selectDisplayById(qint64 displayId);
    QCoro::Task<void> loadResolutions();
    QCoro::Task<void> refreshResolutions();
    QCoro::Task<void> loadRefreshRates();
    QCoro::Task<void> refreshRefreshRates();
    QCoro::Task<void> refreshColorProfileInfo();
    QCoro::Task<void> loadColorProfileInfo(int64_t displayId);

    // ---- changes ----
    QCoro::Task<void> setDisplayResolution(int64_t displayId, int64_t width, int64_t height);
    QCoro::Task<void> setDisplayRefreshRate(int64_t displayId, double refreshRate);
    QCoro::Task<void> setDisplayRotation(int64_t displayId, int64_t rotation);
    QCoro::Task<void> setDisplayColorSpace(int64_t displayId, QString colorSpaceName);
    QCoro::Task<void> refreshAfterSettings();
    QCoro::Task<void> openSystemDisplaySettings();

    // The change check the timer runs.
    QCoro::Task<void> checkAndRefreshDisplayConfig();

private:
    QCoro::Task<std::vector<DisplayInfo>> readDisplays();
    // Picks the selected display from the list by the remembered id; true when
    // the id came from the store and was found.
    bool chooseSelection(std::optional<int64_t> cachedId);
    QCoro::Task<void> silentRefreshDisplayInfo();
    QCoro::Task<QString> getDisplayConfigHash();
    QCoro::Task<void> loadCurrentColorProfile(int64_t displayId);
    QCoro::Task<void> loadAvailableColorSpaces(int64_t displayId);
    QCoro::Task<void> cacheSelectedId(int64_t displayId);
    QCoro::Task<double> getCurrentRefreshRate();
    QCoro::Task<void> refreshAfterResolutionChange(QString method, int64_t width, int64_t height);
    // Starts the running desktop's display settings; false when it has none.
    bool openDesktopDisplaySettings();
    // The one place a change the system refused is shown: an error toast
    // naming the setting and the value asked for.
    void reportRefusedChange(const TextKey& setting, const QString& value);
    void startPartialLoads();

    ControllerRegistry& m_registry;
    Scheduler& m_scheduler;
    FfiApi& m_ffi;
    // Not owned: the home controller may be released before this one (it
    // belongs to its route, this one is permanent); the display list then
    // fails to load instead of reading a released controller.
    DisplayListSource* m_displaySource = nullptr;
    QPointer<QObject> m_displaySourceAlive;
    ProgramRunner m_runProgram;
    ProgramLookup m_programExists;
    ProgramStarter m_startProgram;
    QMetaObject::Connection m_lifecycle;
    Timer m_displayCheckTimer;

    std::vector<DisplayInfo> m_displays;
    std::optional<DisplayInfo> m_selectedDisplay;
    bool m_isLoading = true;
    std::optional<QString> m_lastDisplayConfigHash;
    int64_t m_currentRotation = 0;
    std::optional<engine::EncodableMap> m_currentColorProfile;
    std::vector<engine::EncodableMap> m_availableColorSpaces;
    bool m_isLoadingColorProfile = false;
    bool m_isLoadingColorSpaces = false;
    std::vector<system_display::ResolutionEntry> m_resolutions;
    bool m_isLoadingResolutions = false;
    std::optional<int> m_currentResolutionIndex;
    std::vector<double> m_refreshRates;
    bool m_isLoadingRefreshRates = false;
    std::optional<double> m_currentRefreshRate;
};

}  // namespace tavrix
