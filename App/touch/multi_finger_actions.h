#pragma once
// Performs what the multi-finger recogniser decided, through the plugin, and
// prints what the plugin answered. Each action starts at once (its request
// goes out in the order the actions were decided) and nobody waits for it.
//
// What an answer writes back is not the gesture's: whether Mission Control
// is open, and whether the plugin still works on a fixed pan. A fixed pan is
// not sent while the previous one has not answered, so pans never queue up
// behind the plugin.

#include "App/core/guarded_wait.h"
#include "App/core/life_token.h"
#include "App/core/scheduler.h"
#include "App/touch/gesture_action.h"
#include "App/touch/gesture_observer.h"
#include "App/touch/mission_control_state.h"
#include "App/touch/touch_console.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <utility>

namespace tavrix {

class MultiFingerActions {
public:
    // onStateChanged: Mission Control's observable state changed. `owner`:
    // the life of the service the actor works for; an answer that comes after
    // it closed does nothing.
    MultiFingerActions(Scheduler& scheduler, MissionControlState& missionControl, std::function<void()> onStateChanged,
                       const GestureObserver& observer, const LifeToken& owner);

    void perform(const GestureActions& actions);

private:
    // The one wait of the actor: an action whose owner closed before the
    // plugin answered ends there (see untilClosed).
    auto answered(QCoro::Task<void> call) { return untilClosed(m_owner, std::move(call)); }

    QCoro::Task<void> scroll(ScrollAction action);
    QCoro::Task<void> zoom(ZoomAction action);
    QCoro::Task<void> rightClick(RightClickAction action);
    QCoro::Task<void> threeFingerPan(ThreeFingerPanAction action);
    QCoro::Task<void> openMissionControl();
    QCoro::Task<void> closeMissionControl();
    QCoro::Task<void> fixedPan(FixedPanAction action);
    void changed() const;

    Scheduler& m_scheduler;
    TouchConsole m_console;
    MissionControlState& m_missionControl;
    std::function<void()> m_onStateChanged;
    const GestureObserver& m_observer;
    const LifeToken& m_owner;
    bool m_fixedPanInFlight = false;
};

}  // namespace tavrix
