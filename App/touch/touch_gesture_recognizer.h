#pragma once
// Turns the one-finger touch stream into pointer gestures: the pointer
// follows the finger, a short still touch clicks (confirmed 150 ms after the
// lift so that a second tap can make it a double click), and a finger that
// travels 8 units from where it first touched drags from that first point.
// Distances are in touch units; times come from the scheduler.
//
// A first tap still waiting for its confirmation is clicked at once when the
// next touch lands too far away to make it a double click, or when that touch
// turns out to be part of a multi-finger gesture.
//
// With the long press switched on, a touch held without starting a drag for
// the long-press delay right-clicks once where the finger is; the touch then
// only moves the pointer, and its lift neither clicks nor drags.

#include "App/core/scheduler.h"
#include "App/model/touch_point.h"
#include "App/touch/gesture_settings.h"
#include "App/touch/touch_console.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace tavrix {

class TouchGestureRecognizer {
public:
    using Callback = std::function<void(double x, double y)>;

    struct Callbacks {
        Callback onTap;
        Callback onDoubleTap;
        Callback onDragStart;
        Callback onDragUpdate;
        Callback onDragEnd;
        Callback onMove;
        Callback onLongPress = {};
    };

    static constexpr double kMoveThreshold = 1.0;      // moved when distance > 1.0
    static constexpr double kDragStartDistance = 8.0;  // drag when distance >= 8.0
    static constexpr int64_t kClickMaxDurationMs = 200;
    static constexpr double kClickMaxDistance = 10.0;
    static constexpr int64_t kDoubleTapMaxIntervalMs = 300;
    static constexpr double kDoubleTapMaxDistance = 50.0;
    static constexpr int64_t kClickConfirmDelayMs = 150;

    TouchGestureRecognizer(Scheduler& scheduler, Callbacks callbacks);
    ~TouchGestureRecognizer();
    TouchGestureRecognizer(const TouchGestureRecognizer&) = delete;
    TouchGestureRecognizer& operator=(const TouchGestureRecognizer&) = delete;

    // Only the long press is the single finger's. Switched off mid-touch, a
    // long press still waiting is dropped; switched on, it counts from the
    // next touch.
    void setSettings(const GestureSettings& settings);

    // One point of a one-contact report; nullopt is treated as the touch end.
    void processTouchPoint(const std::optional<TouchPoint>& point);
    // All fingers lifted.
    void handleTouchEnd();
    // The touch in progress is not a single-finger gesture after all (a
    // second finger landed): no click, double click or drag comes of it. A
    // drag already under way ends with its button release at the last point,
    // and an earlier tap still waiting for confirmation is clicked now.
    void cancelTouch();
    // The touch stream broke off (device gone): a drag under way ends with its
    // button release at the last point, then everything is forgotten,
    // including a click still waiting for confirmation.
    void interrupt();
    // Cancels the click timer, clears the touch and forgets the last click.
    void dispose();

    bool hasMoved() const { return m_hasMoved; }
    bool isDragging() const { return m_isDragging; }
    bool isClickPending() const { return m_clickTimer.isActive(); }
    bool isLongPressPending() const { return m_longPressTimer.isActive(); }

    static double calculateDistance(const TouchPoint& a, const TouchPoint& b);

private:
    void handleTouchStart(const TouchPoint& point);
    void handleTouchMove(const TouchPoint& point);
    static bool hasTouchMoved(const TouchPoint& point, const TouchPoint& previous);
    void handlePossibleClick();
    bool canBeDoubleTap(const TouchPoint& point, int64_t now) const;
    void clickPendingTapNow();
    void endDragUnderWay();
    void onClickTimer(int64_t recordedAt);
    void onLongPressTimer();
    void reset();
    static void call(const Callback& callback, const TouchPoint& point);

    Scheduler& m_scheduler;
    TouchConsole m_console;
    Callbacks m_callbacks;

    std::optional<TouchPoint> m_lastTouchPoint;
    std::optional<TouchPoint> m_touchStartPoint;
    std::optional<int64_t> m_touchStartTime;
    std::optional<int64_t> m_lastClickTime;
    std::optional<TouchPoint> m_lastClickPoint;
    bool m_hasMoved = false;
    bool m_isDragging = false;
    Timer m_clickTimer;

    bool m_longPressEnabled = false;
    int64_t m_longPressDelayMs = GestureSettings{}.longPressDelayMs;
    Timer m_longPressTimer;
    bool m_longPressed = false;  // the current touch right-clicked
};

}  // namespace tavrix
