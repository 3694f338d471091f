#include "App/touch/pointer_actions.h"

#include "App/core/detached_call.h"
#include "App/relay_client/input_relay.h"
#include "App/touch/display_tracker.h"
#include "App/touch/gesture_texts.h"
#include "App/touch/touch_gesture_recognizer.h"

namespace tavrix {

namespace {

using gesture_text::pair;

QString at(const char* method, ScreenPoint screen)
{
    return QString::fromUtf8(method) + QStringLiteral(" at ") + pair(screen.x, screen.y);
}

}  // namespace

PointerActions::PointerActions(Scheduler& scheduler, const DisplayTracker& tracker, MissionControlState& missionControl,
                               std::function<void()> onMissionControlChanged, const GestureObserver& observer,
                               const LifeToken& owner)
    : m_scheduler(scheduler),
      m_console(scheduler),
      m_tracker(tracker),
      m_missionControl(missionControl),
      m_onMissionControlChanged(std::move(onMissionControlChanged)),
      m_observer(observer),
      m_owner(owner)
{
}

void PointerActions::handleMove(double x, double y)
{
    const int64_t now = m_scheduler.nowMs();
    const TouchPoint point{1, int(x), int(y)};
    // With a move sent at 100 ms, one at 105 ms is dropped (5 < 8) and one at 108 ms passes this
    // check. The time of the last sent move stays unchanged here.
    if (m_lastMoveTime && now - *m_lastMoveTime < kMoveIntervalMs) {
        m_lastMovePoint = point;  // dropped, not sent later
        return;
    }
    // Returning without storing the point lets slow movement add up: a first step of one unit is
    // held back, a second in the same direction makes 2.0, which is not below the limit, and is
    // sent.
    if (m_lastMovePoint && TouchGestureRecognizer::calculateDistance(point, *m_lastMovePoint) < kMoveMinDistance)
        return;
    const ScreenPoint screen = m_tracker.convert(point.x, point.y);
    startDetached(InputRelay::moveMouse(screen.x, screen.y), QStringLiteral("❌ 鼠标移动失败: "));
    m_lastMoveTime = now;
    m_lastMovePoint = point;
}

QCoro::Task<void> PointerActions::handleTap(double x, double y)
{
    if (m_missionControl.isActive) {
        m_console.stamped("🎯", QStringLiteral("调度中心激活中，执行单击退出调度中心"));
        const ScreenPoint screen = m_tracker.convert(int(x), int(y));
        m_observer.report("tap", [&] { return at("click", screen) + QStringLiteral(" (closes Mission Control)"); });
        co_await answered(InputRelay::click(screen.x, screen.y));
        m_missionControl.markClosed();
        m_missionControl.lockSwitching(m_scheduler.nowMs());
        if (m_onMissionControlChanged)
            m_onMissionControlChanged();
        m_console.stamped("🎯", QStringLiteral("调度中心状态已重置 - 已通过点击退出"));
        co_return;
    }
    m_console.stamped("🎯", QStringLiteral("执行单击手势: ") + pair(x, y));
    const ScreenPoint screen = m_tracker.convert(int(x), int(y));
    m_observer.report("tap", [&] { return at("click", screen); });
    co_await answered(InputRelay::click(screen.x, screen.y));
    m_console.stamped("🎯", QStringLiteral("单击手势执行完成"));
}

QCoro::Task<void> PointerActions::handleDoubleTap(double x, double y)
{
    m_console.stamped("🎯", QStringLiteral("执行双击手势: ") + pair(x, y));
    const ScreenPoint screen = m_tracker.convert(int(x), int(y));
    m_observer.report("double tap", [&] { return at("doubleClick", screen); });
    co_await answered(InputRelay::doubleClick(screen.x, screen.y));
    m_console.stamped("🎯", QStringLiteral("双击手势执行完成"));
}

QCoro::Task<void> PointerActions::handleDragStart(double x, double y)
{
    m_console.stamped("🎯", QStringLiteral("[实时拖拽] 拖拽开始: ") + pair(x, y));
    const ScreenPoint screen = m_tracker.convert(int(x), int(y));
    m_dragStartPoint = TouchPoint{1, int(x), int(y)};
    m_observer.report("drag start", [&] { return at("mouseDown", screen); });
    co_await answered(InputRelay::mouseDown(screen.x, screen.y));
    m_console.stamped("🎯", QStringLiteral("[实时拖拽] 鼠标按下事件已发送"));
}

void PointerActions::handleDragUpdate(double x, double y)
{
    // Checked here although stamped() checks too, because the message would otherwise be built for
    // every update even with the console off.
    const bool printing = Console::enabled();
    if (printing)
        m_console.stamped("🎯", QStringLiteral("[实时拖拽] 拖拽更新: ") + pair(x, y));
    const ScreenPoint screen = m_tracker.convert(int(x), int(y));
    startDetached(InputRelay::mouseDrag(screen.x, screen.y), QStringLiteral("❌ [实时拖拽] 拖拽移动失败: "));
    if (printing)
        m_console.stamped("🎯", QStringLiteral("[实时拖拽] 屏幕坐标: ") + pair(screen.x, screen.y));
}

QCoro::Task<void> PointerActions::handleDragEnd(double x, double y)
{
    m_console.stamped("🎯", QStringLiteral("[实时拖拽] 拖拽结束: ") + pair(x, y));
    const ScreenPoint screen = m_tracker.convert(int(x), int(y));
    m_observer.report("drag end", [&] { return at("mouseUp", screen); });
    co_await answered(InputRelay::mouseUp(screen.x, screen.y));
    if (m_dragStartPoint) {
        const double distance =
            TouchGestureRecognizer::calculateDistance(*m_dragStartPoint, TouchPoint{1, int(x), int(y)});
        m_console.stamped("🎯", QStringLiteral("[实时拖拽] 拖拽距离: %1px").arg(distance, 0, 'f', 1));
    }
    m_dragStartPoint.reset();
    m_console.stamped("🎯", QStringLiteral("[实时拖拽] 拖拽完成"));
}

QCoro::Task<void> PointerActions::handleLongPress(double x, double y)
{
    m_console.stamped("🎯", QStringLiteral("执行长按右键: ") + pair(x, y));
    const ScreenPoint screen = m_tracker.convert(int(x), int(y));
    m_observer.report("long press", [&] { return at("rightClick", screen); });
    co_await answered(InputRelay::rightClick(screen.x, screen.y));
    m_console.stamped("🎯", QStringLiteral("长按右键执行完成"));
}

}  // namespace tavrix
