#pragma once
// Watches the display configuration and sends "onDisplayConfigurationChanged":
// each reconfiguration callback schedules one notification 0.5 s later (also
// when its flags give no label); the application becoming active and the
// screen parameters changing notify at once with display id 0.

#include "engine/encodable_value.h"
#include "input_relay/platform/display_system.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavrix::input_relay {

class DisplayEnumeration;

// The labels of the change flags, in the fixed order of their flags.
std::vector<std::string> changeLabels(uint32_t flags);

inline const std::string kApplicationActiveLabel = "应用激活刷新";
inline const std::string kScreenParametersLabel = "屏幕参数变化";

class DisplayMonitor {
public:
    static constexpr int kNotificationDelayMs = 500;

    using DelayedRun = std::function<void(int delayMs, std::function<void()> fn)>;
    using Notify = std::function<void(engine::EncodableMap)>;

    DisplayMonitor(platform::DisplaySystem& displays, DisplayEnumeration& enumeration, Notify notify,
                   DelayedRun delayedRun);
    ~DisplayMonitor();

    bool startDisplayMonitoring();
    void stopDisplayMonitoring();
    bool isMonitoring() const { return m_token.has_value(); }

    void handleDisplayConfigurationChange(platform::DisplayId display, uint32_t flags);
    void notifyDisplayConfigurationChanged(platform::DisplayId display, const std::vector<std::string>& changeTypes);
    void applicationDidBecomeActive();
    void screenParametersDidChange();

private:
    platform::DisplaySystem& m_displays;
    DisplayEnumeration& m_enumeration;
    Notify m_notify;
    DelayedRun m_delayedRun;
    std::optional<platform::ReconfigurationToken> m_token;
    // Queued work holds a weak reference: it does nothing once this is gone.
    std::shared_ptr<DisplayMonitor*> m_self;
    // Receives the application's state and screen signals while monitoring;
    // lives on the thread that created the monitor, so signals from the UI
    // thread arrive queued on the platform thread's loop.
    std::unique_ptr<QObject> m_observer;

    void addObservers();
    void removeObservers();
    void runLater(int delayMs, std::function<void(DisplayMonitor&)> fn);
};

}  // namespace tavrix::input_relay
