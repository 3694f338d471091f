#pragma once
// Which display is the touch monitor (the target), which is the main one,
// and the conversion of touch positions onto the target. Kept current by a
// 3-second poll and, side by side, by the plugin's change notifications.

#include "App/core/scheduler.h"
#include "App/model/display_info.h"
#include "App/core/life_token.h"
#include "App/touch/touch_console.h"
#include "App/touch/touch_mapper.h"
#include "engine/encodable_value.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <vector>

namespace tavrix {

class DisplayTracker {
public:
    static constexpr int64_t kPollIntervalMs = 3000;

    struct Hooks {
        std::function<void()> onTargetChanged;  // target display and size replaced
        std::function<void()> onUpdated;        // the service's general update notification
        // Every reading of the displays, changed or not (a monitor that
        // vanished keeps its target, but this still sees it gone).
        std::function<void(const std::vector<DisplayInfo>&)> onDisplaysRead;
    };

    DisplayTracker(Scheduler& scheduler, Hooks hooks);
    ~DisplayTracker();

    static bool isTouchMonitor(const DisplayInfo& display);

    // Touch units to desktop coordinates on the target; (0, 0) with a
    // warning while no target is known.
    ScreenPoint convert(int tx, int ty) const;
    // A movement in touch units along the target display's axes.
    TouchDelta convertDelta(double dx, double dy) const;

    // Finds the target and the main display in the plugin's current list.
    QCoro::Task<void> identify();
    QCoro::Task<void> startMonitoring();
    QCoro::Task<void> stopMonitoring();
    QCoro::Task<void> checkChanges();
    void update(const std::vector<DisplayInfo>& displays);
    void onDisplayConfigurationChanged(const engine::EncodableMap& notification);

    const std::optional<DisplayInfo>& targetDisplay() const { return m_targetDisplay; }
    const std::optional<DisplayInfo>& mainDisplay() const { return m_mainDisplay; }
    double targetWidth() const { return m_targetWidth; }
    double targetHeight() const { return m_targetHeight; }
    bool isDisplayMonitoring() const { return m_isDisplayMonitoring; }
    bool isPolling() const { return m_pollingTimer.isActive(); }

private:
    static QCoro::Task<std::vector<DisplayInfo>> fetchDisplays();
    void setTarget(const DisplayInfo& display);
    void displaysRead(const std::vector<DisplayInfo>& displays) const;
    void startPolling();
    void analyzeLayout(const std::vector<DisplayInfo>& displays) const;
    void configureTarget(const DisplayInfo& display) const;
    static QCoro::Task<void> runCheck(DisplayTracker* self, LifeToken::Watch alive);

    Scheduler& m_scheduler;
    TouchConsole m_console;
    Hooks m_hooks;
    std::optional<DisplayInfo> m_targetDisplay;
    std::optional<DisplayInfo> m_mainDisplay;
    double m_targetWidth = 0.0;
    double m_targetHeight = 0.0;
    Timer m_pollingTimer;
    bool m_isDisplayMonitoring = false;
    bool m_callbackRegistered = false;
    LifeToken m_life;
};

}  // namespace tavrix
