#pragma once
// What the single-finger gestures do: move the pointer (throttled to one
// move per 8 ms and 2.0 units), click, double-click, drag and right-click
// (a long press) through the plugin, at the touch position converted onto
// the target display. A click while Mission Control is open closes it and
// locks three-finger input.

#include "App/core/scheduler.h"
#include "App/model/touch_point.h"
#include "App/core/guarded_wait.h"
#include "App/core/life_token.h"
#include "App/touch/gesture_observer.h"
#include "App/touch/mission_control_state.h"
#include "App/touch/touch_console.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace tavrix {

class DisplayTracker;

class PointerActions {
public:
    static constexpr int64_t kMoveIntervalMs = 8;
    static constexpr double kMoveMinDistance = 2.0;

    // onMissionControlChanged: Mission Control's observable state changed.
    PointerActions(Scheduler& scheduler, const DisplayTracker& tracker, MissionControlState& missionControl,
                   std::function<void()> onMissionControlChanged, const GestureObserver& observer,
                   const LifeToken& owner);

    void handleMove(double x, double y);
    QCoro::Task<void> handleTap(double x, double y);
    QCoro::Task<void> handleDoubleTap(double x, double y);
    QCoro::Task<void> handleDragStart(double x, double y);
    void handleDragUpdate(double x, double y);
    QCoro::Task<void> handleDragEnd(double x, double y);
    QCoro::Task<void> handleLongPress(double x, double y);

private:
    // The one wait: a click whose owner closed before the plugin answered
    // ends there (see untilClosed).
    auto answered(QCoro::Task<void> call) { return untilClosed(m_owner, std::move(call)); }

    Scheduler& m_scheduler;
    TouchConsole m_console;
    const DisplayTracker& m_tracker;
    MissionControlState& m_missionControl;
    std::function<void()> m_onMissionControlChanged;
    const GestureObserver& m_observer;

    std::optional<int64_t> m_lastMoveTime;
    std::optional<TouchPoint> m_lastMovePoint;
    std::optional<TouchPoint> m_dragStartPoint;
    const LifeToken& m_owner;
};

}  // namespace tavrix
