#pragma once
// Two to five fingers as trackpad-like gestures. Two fingers scroll (one
// axis beyond 30 units per report, at most every 100 ms), pinch to zoom
// (distance change beyond 50 units from the start) and right-click when a
// short still touch lifts. Three fingers swipe left/right (a three-finger
// pan) or up (Mission Control open/close), once per gesture and second.
// Four and five fingers send one fixed pan per report.
//
// Deltas compare a report's centre with the previous evaluated report of the
// same gesture, turned into the display's axes so that directions follow the
// display's rotation. Handlers wait for the plugin; the previous-contacts
// snapshot is stored only after a handler returns, and only while its gesture
// is still the current one. A fixed pan is not sent while the previous one
// has not answered, so pans never queue up behind the plugin.

#include "App/core/scheduler.h"
#include "App/core/life_token.h"
#include "App/touch/gesture_serial.h"
#include "App/touch/mission_control_state.h"
#include "App/touch/touch_console.h"
#include "App/touch/touch_mapper.h"
#include "App/touch/touch_report_decoder.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace tavrix {

class DisplayTracker;

class MultiFingerGestures {
public:
    static constexpr double kTwoFingerMovedThreshold = 3.0;
    static constexpr double kZoomThreshold = 50.0;
    static constexpr double kScrollThreshold = 30.0;
    static constexpr double kScrollFactor = 5.0;
    static constexpr int64_t kScrollIntervalMs = 100;
    static constexpr double kZoomFactor = 0.002;
    static constexpr int64_t kTapWindowMs = 300;
    static constexpr double kTapMaxDelta = 15.0;
    static constexpr int64_t kTapCooldownMs = 500;
    static constexpr double kSwipeThreshold = 50.0;
    static constexpr int64_t kThreeFingerCooldownMs = 1000;
    static constexpr int64_t kThreeFingerTimeoutMs = 2000;
    static constexpr double kThreeFingerPanMinLength = 300.0;
    static constexpr int64_t kKeyActionIntervalMs = 200;
    static constexpr double kFourFingerPanX = 150.0;
    static constexpr double kFiveFingerPanY = 100.0;

    // onStateChanged: an observable flag (swiping, zooming, Mission Control) may have changed.
    MultiFingerGestures(Scheduler& scheduler, const DisplayTracker& tracker, MissionControlState& missionControl,
                        std::function<void()> onStateChanged);

    QCoro::Task<void> handleTwoFingerTouch(TouchContacts contacts);
    QCoro::Task<void> handleThreeFingerTouch(TouchContacts contacts);
    QCoro::Task<void> handleFourFingerTouch(TouchContacts contacts);
    QCoro::Task<void> handleFiveFingerTouch(TouchContacts contacts);
    // All fingers lifted: a pending two-finger tap fires now.
    QCoro::Task<void> checkAndTriggerTwoFingerTapOnRelease();

    void resetTwoFingerGestureState();
    void resetThreeFingerGestureState();
    // All fingers lifted (or the stream broke off): resets the two- and
    // three-finger state and closes the gesture for replies still on the way.
    void endGesture();

    bool isTwoFingerSwiping() const { return m_isTwoFingerSwiping; }
    bool isTwoFingerZooming() const { return m_isTwoFingerZooming; }
    bool isTwoFingerTapPending() const { return m_twoFingerTapPending; }

private:
    enum class Direction { up, down, left, right };

    struct Centre {
        double x = 0.0;
        double y = 0.0;
    };
    static Centre centreOf(const TouchContacts& contacts);
    ScreenPoint screenCentre(const Centre& centre) const;
    // The centre's movement from `previous` to `current` in the display's axes.
    TouchDelta displayDelta(const Centre& previous, const Centre& current) const;

    QCoro::Task<void> scroll(Direction direction, ScreenPoint at, double amount);
    QCoro::Task<void> zoom(bool in, ScreenPoint at, double amount);
    QCoro::Task<void> twoFingerTap(ScreenPoint at);
    bool canTriggerTwoFingerTap() const;
    QCoro::Task<void> threeFingerPan(bool toRight, ScreenPoint at, double amount);
    QCoro::Task<void> openMissionControl();
    QCoro::Task<void> closeMissionControl();
    bool claimKeyboardEvent();
    QCoro::Task<void> fixedPan(TouchContacts contacts, bool fourFingers);
    void changed() const;

    Scheduler& m_scheduler;
    TouchConsole m_console;
    const DisplayTracker& m_tracker;
    MissionControlState& m_missionControl;
    std::function<void()> m_onStateChanged;

    // two fingers
    std::optional<TouchContacts> m_twoFingerLastPoints;
    std::optional<int64_t> m_twoFingerStartTime;
    std::optional<double> m_twoFingerStartDistance;
    bool m_isTwoFingerSwiping = false;
    bool m_isTwoFingerZooming = false;
    bool m_twoFingerMoved = false;
    bool m_twoFingerTapPending = false;
    std::optional<ScreenPoint> m_twoFingerTapCenter;
    std::optional<int64_t> m_lastTwoFingerTapTime;  // survives resets
    std::optional<int64_t> m_lastScrollTime;

    // three fingers
    std::optional<TouchContacts> m_threeFingerLastPoints;
    std::optional<int64_t> m_threeFingerStartTime;
    bool m_threeFingerTriggered = false;
    std::optional<int64_t> m_lastThreeFingerGestureTime;  // survives resets
    std::optional<int64_t> m_lastKeyboardEventTime;       // survives resets

    // four and five fingers
    bool m_fixedPanInFlight = false;

    GestureSerial m_gestures;
    LifeToken m_life;
};

}  // namespace tavrix
