#pragma once
// The touch service: finds the monitor's touch HID interface, keeps it open
// (84-byte reads every 1 ms), decodes each report and hands its contacts to
// the single-finger recogniser or the multi-finger recogniser; what they
// decide is performed through the plugin on the touch monitor's display
// (pointer actions for one finger, the multi-finger actor for more).
//
// Connection: a start-up search, then a 3-second scan while not connected
// and auto-connect is on. Opening is synchronous on the event loop and the
// open interface is kept apart from the last record a scan found, so there
// is never more than one open handle and one read stream; scans do not
// overlap (a tick while the previous scan still waits is skipped).

#include "App/core/controller.h"
#include "App/core/scheduler.h"
#include "App/desktop/compositor_touch_mapping.h"
#include "App/desktop/kernel_touchscreen_control.h"
#include "App/hid/read_stream.h"
#include "App/touch/display_tracker.h"
#include "App/touch/gesture_observer.h"
#include "App/touch/gesture_settings.h"
#include "App/touch/mission_control_state.h"
#include "App/touch/multi_finger_actions.h"
#include "App/touch/multi_finger_recognizer.h"
#include "App/touch/pointer_actions.h"
#include "App/touch/system_display_refresher.h"
#include "App/touch/touch_console.h"
#include "App/touch/touch_gesture_recognizer.h"
#include "App/touch/touch_report_decoder.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <span>

namespace tavrix {

class TouchSampleRing;
class UsbDevice;
struct Device;

class HidTouchController : public Controller {
    Q_OBJECT

public:
    static constexpr int64_t kScanIntervalMs = 3000;
    static constexpr size_t kReadSize = 84;
    static constexpr int64_t kPollIntervalMs = 1;
    static constexpr int kTouchLogLines = 20;
    static constexpr int64_t kReloadDisplayDelayMs = 200;
    static constexpr int kToastDurationMs = 3000;

    explicit HidTouchController(Scheduler& scheduler = Scheduler::instance(), QObject* parent = nullptr);
    ~HidTouchController() override;

    void onInit() override;
    void onClose() override;

    bool isConnected() const { return m_isConnected; }
    bool autoConnectEnabled() const { return m_autoConnectEnabled; }
    Q_INVOKABLE void setAutoConnectEnabled(bool enabled);
    const QStringList& touchLog() const { return m_touchLog; }
    const std::optional<QString>& connectionStatus() const { return m_connectionStatus; }
    double targetWidth() const { return m_tracker.targetWidth(); }
    double targetHeight() const { return m_tracker.targetHeight(); }
    bool isTwoFingerSwiping() const { return m_multiFinger.isTwoFingerSwiping(); }
    bool isTwoFingerZooming() const { return m_multiFinger.isTwoFingerZooming(); }
    bool isMissionControlActive() const { return m_missionControl.isActive; }
    bool isScanning() const { return m_isScanning; }
    bool isMultiTouchActive() const { return m_isMultiTouchActive; }
    const TouchContacts& currentTouchPoints() const { return m_currentTouchPoints; }
    const DisplayTracker& displayTracker() const { return m_tracker; }

    // What a person tuned about the gestures; applied at once, also in the
    // middle of a gesture (no reconnecting).
    void setGestureSettings(const GestureSettings& settings);
    const GestureSettings& gestureSettings() const { return m_gestureSettings; }

    // Refreshes the system display controller's data 200 ms from now.
    QCoro::Task<void> reloadDisplay();
    void setSystemDisplayLookup(SystemDisplayLookup lookup) { m_findSystemDisplay = std::move(lookup); }
    // Under Wayland the compositor delivers touch: the service only keeps the
    // touchscreen mapped to the monitor (set before onInit; defaults to
    // whether this is a Wayland session).
    void setCompositorHandlesTouch(bool handles) { m_compositorHandlesTouch = handles; }
    bool compositorHandlesTouch() const { return m_compositorHandlesTouch; }

    // The read stream's listener: one input report (or a shorter block, ignored).
    void parseTouchData(std::span<const uint8_t> block);
    // Where each decoded report is copied while the live touch view watches;
    // nullptr (nobody watches) leaves the touch path as it is.
    void setLiveSamples(TouchSampleRing* samples) { m_liveSamples = samples; }
    TouchSampleRing* liveSamples() const { return m_liveSamples; }

    // The monitor's touch interface: the first match in enumeration order.
    static bool isTouchInterface(const Device& device);
    static std::shared_ptr<UsbDevice> findTouchInterface();

signals:
    void isConnectedChanged();
    void autoConnectEnabledChanged();
    void touchLogChanged();
    void connectionStatusChanged();
    void targetSizeChanged();
    void gestureStateChanged();
    // A transient notification for the window, by localisation key.
    void toastRequested(const QString& key, int durationMs);
    // A gesture was recognised and caused `action` (for the live touch view):
    // `gesture` such as "two-finger scroll up", `action` the plugin call it
    // made, such as "scrollWheel deltaX=0.0 deltaY=200.0 at (1050.0, 960.0)".
    // The texts are built only while something is connected to this signal.
    void gestureRecognized(const QString& gesture, const QString& action);

private:
    void setConnected(bool connected);
    // The monitor's display, once the tracker found it.
    std::optional<int64_t> touchMonitorDisplayId() const;
    void setConnectionStatus(std::optional<QString> status);

    // connection
    QCoro::Task<void> listDevices();
    void startDeviceScanning();
    void stopDeviceScanning();
    QCoro::Task<void> scanDevicesOnly();
    void connectDevice(bool showToast = false);
    void onScanTick();
    void disconnectDevice();
    void onStreamDone();
    void onStreamError(const QString& message);

    // reports
    void initializeGestureRecognizer();
    void handleTouchEvents(const TouchContacts& contacts);
    void handleSingleFingerTouch(const TouchContacts& contacts);
    void resetAllGestureStates();
    void clearMultiTouchLatches();

    Scheduler& m_scheduler;
    TouchConsole m_console;
    KernelTouchscreenControl m_kernelTouchscreen;
    CompositorTouchMapping m_compositorTouch;
    bool m_compositorHandlesTouch;
    MissionControlState m_missionControl;
    DisplayTracker m_tracker;
    GestureObserver m_gestureObserver;
    GestureSettings m_gestureSettings;
    PointerActions m_pointer;
    MultiFingerRecognizer m_multiFinger;
    MultiFingerActions m_multiFingerActions;
    std::unique_ptr<TouchGestureRecognizer> m_recognizer;

    std::shared_ptr<UsbDevice> m_device;      // last touch interface a search found
    std::shared_ptr<UsbDevice> m_openDevice;  // the one holding the handle while connected
    ReadSubscription m_dataSubscription;
    bool m_isConnected = false;
    bool m_autoConnectEnabled = true;
    QStringList m_touchLog;
    std::optional<QString> m_connectionStatus;
    Timer m_scanTimer;
    bool m_isScanning = false;
    bool m_scanInFlight = false;
    bool m_closed = false;

    TouchContacts m_currentTouchPoints;
    bool m_isMultiTouchActive = false;
    // A report with two or more contacts was seen since the last full lift.
    bool m_multiFingerGestureSeen = false;

    SystemDisplayLookup m_findSystemDisplay;
    TouchSampleRing* m_liveSamples = nullptr;
};

}  // namespace tavrix
