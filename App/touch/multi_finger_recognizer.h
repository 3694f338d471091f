#pragma once
// Two to five fingers as trackpad-like gestures, decided report by report.
// Two fingers scroll (one axis beyond 30 units per report, at most every
// 100 ms), pinch to zoom (distance change beyond 50 units from the start)
// and right-click when a short still touch lifts. Three fingers swipe
// left/right (a three-finger pan) or up (Mission Control open/close), once
// per gesture and second. Four and five fingers send one fixed pan per report.
//
// The recogniser only decides: it takes the contacts of a report (time from
// the scheduler) and returns the actions; it never waits and never calls the
// plugin. Its console lines are the decisions; what the plugin answered is
// the actor's to print. Each report is compared with the previous report of
// the same gesture as it arrives, whatever the plugin is still busy with.
//
// Deltas are turned into the display's axes so that directions follow the
// display's rotation.
//
// The gesture settings are applied here: natural scrolling turns the wheel
// the other way, the scroll speed and pinch sensitivity scale the scroll and
// zoom factors, the distance swipe mode measures a three-finger swipe from
// where the fingers landed (300 units within the 2 s limit) instead of
// between two reports, and a family switched off decides nothing at all.

#include "App/core/scheduler.h"
#include "App/touch/gesture_action.h"
#include "App/touch/gesture_settings.h"
#include "App/touch/mission_control_state.h"
#include "App/touch/touch_console.h"
#include "App/touch/touch_report_decoder.h"

#include <functional>
#include <optional>

namespace tavrix {

class DisplayTracker;

class MultiFingerRecognizer {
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
    // The distance swipe mode: how far the fingers' centre must have travelled
    // since they landed (about 2.5 cm on the panel).
    static constexpr double kSwipeDistance = 300.0;
    static constexpr int64_t kThreeFingerCooldownMs = 1000;
    static constexpr int64_t kThreeFingerTimeoutMs = 2000;
    static constexpr double kThreeFingerPanMinLength = 300.0;
    static constexpr int64_t kKeyActionIntervalMs = 200;
    static constexpr double kFourFingerPanX = 150.0;
    static constexpr double kFiveFingerPanY = 100.0;

    // onStateChanged: an observable flag (swiping, zooming, Mission Control) may have changed.
    MultiFingerRecognizer(Scheduler& scheduler, const DisplayTracker& tracker, MissionControlState& missionControl,
                          std::function<void()> onStateChanged);

    // Applied from the next report on; a family switched off mid-gesture
    // drops what it had started (a pending tap, a three-finger gesture).
    void setSettings(const GestureSettings& settings);
    const GestureSettings& settings() const { return m_settings; }

    // One report with two or more contacts.
    GestureActions process(const TouchContacts& contacts);
    // All fingers lifted: a pending two-finger tap fires now, and the gesture ends.
    GestureActions lift();
    // The gesture ends without a decision (the stream broke off, the service closes).
    void endGesture();

    bool isTwoFingerSwiping() const { return m_isTwoFingerSwiping; }
    bool isTwoFingerZooming() const { return m_isTwoFingerZooming; }
    bool isTwoFingerTapPending() const { return m_twoFingerTapPending; }

private:
    struct Centre {
        double x = 0.0;
        double y = 0.0;
    };
    static Centre centreOf(const TouchContacts& contacts);
    ScreenPoint screenCentre(const Centre& centre) const;
    // The centre's movement from `previous` to `current` in the display's axes.
    TouchDelta displayDelta(const Centre& previous, const Centre& current) const;

    GestureActions twoFingers(const TouchContacts& contacts);
    std::optional<GestureAction> scroll(SwipeDirection direction, ScreenPoint at, double amount);
    ZoomAction zoom(bool in, ScreenPoint at, double amount) const;
    bool canTriggerTwoFingerTap() const;
    void dropTapCandidate();
    void resetTwoFingerGestureState();

    GestureActions threeFingers(const TouchContacts& contacts);
    bool threeFingersLocked(int64_t now);
    std::optional<GestureAction> missionControl(bool open);
    bool claimKeyboardEvent();
    void resetThreeFingerGestureState();

    GestureActions fixedPan(const TouchContacts& contacts);
    void changed() const;

    Scheduler& m_scheduler;
    TouchConsole m_console;
    const DisplayTracker& m_tracker;
    MissionControlState& m_missionControl;
    std::function<void()> m_onStateChanged;
    GestureSettings m_settings;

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
    Centre m_threeFingerStartCentre;
    bool m_threeFingerTriggered = false;
    std::optional<int64_t> m_lastThreeFingerGestureTime;  // survives resets
    std::optional<int64_t> m_lastKeyboardEventTime;       // survives resets
};

}  // namespace tavrix
