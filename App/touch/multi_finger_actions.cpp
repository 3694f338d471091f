#include "App/touch/multi_finger_actions.h"

#include "App/core/detached_call.h"
#include "App/relay_client/input_relay.h"
#include "App/touch/gesture_texts.h"
#include "App/utils/text_format.h"

#include <utility>

namespace tavrix {

namespace {

using gesture_text::oneDecimal;
using gesture_text::pair;
using text::errorText;

// A failure that escapes an action, as the whole report's handling printed it.
const QString kActionFailed = QStringLiteral("❌ 触摸事件处理失败: ");

const char* scrollGesture(SwipeDirection direction)
{
    switch (direction) {
    case SwipeDirection::up:
        return "two-finger scroll up";
    case SwipeDirection::down:
        return "two-finger scroll down";
    case SwipeDirection::left:
        return "two-finger scroll left";
    case SwipeDirection::right:
        break;
    }
    return "two-finger scroll right";
}

QString fromTo(ScreenPoint from, ScreenPoint to)
{
    return pair(from.x, from.y) + QStringLiteral(" → ") + pair(to.x, to.y);
}

}  // namespace

MultiFingerActions::MultiFingerActions(Scheduler& scheduler, MissionControlState& missionControl,
                                       std::function<void()> onStateChanged, const GestureObserver& observer,
                                       const LifeToken& owner)
    : m_scheduler(scheduler),
      m_console(scheduler),
      m_missionControl(missionControl),
      m_onStateChanged(std::move(onStateChanged)),
      m_observer(observer),
      m_owner(owner)
{
}

void MultiFingerActions::changed() const
{
    if (m_onStateChanged)
        m_onStateChanged();
}

void MultiFingerActions::perform(const GestureActions& actions)
{
    for (const GestureAction& action : actions) {
        std::visit(
            [this](const auto& a) {
                using A = std::decay_t<decltype(a)>;
                if constexpr (std::is_same_v<A, ScrollAction>)
                    startDetached(scroll(a), kActionFailed);
                else if constexpr (std::is_same_v<A, ZoomAction>)
                    startDetached(zoom(a), kActionFailed);
                else if constexpr (std::is_same_v<A, RightClickAction>)
                    startDetached(rightClick(a), QStringLiteral("双指轻点右键执行失败: "));
                else if constexpr (std::is_same_v<A, ThreeFingerPanAction>)
                    startDetached(threeFingerPan(a), kActionFailed);
                else if constexpr (std::is_same_v<A, MissionControlAction>)
                    startDetached(a.open ? openMissionControl() : closeMissionControl(), kActionFailed);
                else
                    startDetached(fixedPan(a), kActionFailed);
            },
            action);
    }
}

QCoro::Task<void> MultiFingerActions::scroll(ScrollAction a)
{
    m_observer.report(scrollGesture(a.direction), [&] {
        return QStringLiteral("scrollWheel deltaX=%1 deltaY=%2 at ").arg(text::real(a.deltaX), text::real(a.deltaY))
            + pair(a.at.x, a.at.y);
    });
    const QString name = gesture_text::swipeName(a.direction);
    try {
        QCoro::Task<void> call = InputRelay::scrollWheel(a.deltaX, a.deltaY, a.at.x, a.at.y);
        co_await answered(std::move(call));
        m_console.stamped("🎯",
                          QStringLiteral("双指") + name + QStringLiteral(" - 在触摸位置") + pair(a.at.x, a.at.y)
                              + gesture_text::swipeWay(a.direction) + QStringLiteral("滚动 ") + oneDecimal(a.distance)
                              + QStringLiteral("px"));
    } catch (const std::exception& e) {
        m_console.plain(QStringLiteral("双指") + name + QStringLiteral("执行失败: ") + errorText(e));
    }
    m_console.stamped("🎯", gesture_text::scrollSummary(a.direction, a.moved));
}

QCoro::Task<void> MultiFingerActions::zoom(ZoomAction a)
{
    m_observer.report(a.in ? "pinch zoom in" : "pinch zoom out", [&] {
        return QStringLiteral("simulateZoom magnification=%1 at ").arg(a.magnification, 0, 'f', 3)
            + pair(a.at.x, a.at.y);
    });
    QCoro::Task<void> call = InputRelay::simulateZoom(a.magnification, a.at.x, a.at.y);
    co_await answered(std::move(call));
    m_console.plain(
        (a.in ? QStringLiteral("双指放大执行完成，放大倍数: ") : QStringLiteral("双指缩小执行完成，缩小倍数: "))
        + QString::number(a.magnification, 'f', 3));
    m_console.stamped("🎯",
                      (a.in ? QStringLiteral("✨ 双指放大: 距离增加 ") : QStringLiteral("✨ 双指缩小: 距离减少 "))
                          + oneDecimal(a.change) + QStringLiteral("px"));
}

QCoro::Task<void> MultiFingerActions::rightClick(RightClickAction a)
{
    m_observer.report("two-finger tap", [&] { return QStringLiteral("rightClick at ") + pair(a.at.x, a.at.y); });
    m_console.plain(QStringLiteral("双指轻点: 在触摸中心点") + pair(a.at.x, a.at.y) + QStringLiteral("执行右键"));
    QCoro::Task<void> call = InputRelay::rightClick(a.at.x, a.at.y);
    co_await answered(std::move(call));
    m_console.plain(QStringLiteral("双指轻点右键执行完成"));
}

QCoro::Task<void> MultiFingerActions::threeFingerPan(ThreeFingerPanAction a)
{
    const ScreenPoint to{a.endX, a.from.y};
    m_observer.report(a.toRight ? "three-finger swipe right" : "three-finger swipe left",
                      [&] { return QStringLiteral("simulateThreeFingerPan ") + fromTo(a.from, to); });
    const QString way = a.toRight ? QStringLiteral("右") : QStringLiteral("左");
    m_console.plain(QStringLiteral("三指向") + way + QStringLiteral("轻扫开始: 从") + pair(a.from.x, a.from.y)
                    + QStringLiteral("到") + pair(to.x, to.y));
    try {
        QCoro::Task<void> call = InputRelay::simulateThreeFingerPan(a.from.x, a.from.y, to.x, to.y);
        co_await answered(std::move(call));
        m_console.plain(a.toRight ? QStringLiteral("三指向右轻扫执行完成 - 应该切换到上一个全屏应用程序")
                                  : QStringLiteral("三指向左轻扫执行完成 - 应该切换到下一个全屏应用程序"));
    } catch (const std::exception& e) {
        m_console.plain(QStringLiteral("三指向") + way + QStringLiteral("轻扫执行失败: ") + errorText(e));
    }
}

QCoro::Task<void> MultiFingerActions::openMissionControl()
{
    m_observer.report("three-finger swipe up", [] { return QStringLiteral("simulateMissionControlAdvanced"); });
    try {
        QCoro::Task<void> call = InputRelay::simulateMissionControlAdvanced();
        co_await answered(std::move(call));
        m_console.plain(QStringLiteral("高级系统方法执行完成"));
        m_missionControl.open(m_scheduler.nowMs());
        changed();
        m_console.plain(QStringLiteral("调度中心激活状态已设置"));
    } catch (const std::exception& e) {
        m_console.plain(QStringLiteral("打开调度中心失败: ") + errorText(e));
    }
}

QCoro::Task<void> MultiFingerActions::closeMissionControl()
{
    m_observer.report("three-finger swipe up", [] { return QStringLiteral("simulateKeyPress Escape"); });
    bool sent = false;
    try {
        QCoro::Task<void> call = InputRelay::simulateKeyPress(InputRelay::kEscapeKeyCode, {});
        co_await answered(std::move(call));
        sent = true;
    } catch (const std::exception& e) {
        m_console.plain(QStringLiteral("退出调度中心失败: ") + errorText(e));
    }
    if (sent)
        m_console.plain(QStringLiteral("ESC键已发送，调度中心应该退出"));
    m_missionControl.markClosed();
    changed();
    m_console.plain(sent ? QStringLiteral("调度中心状态已重置") : QStringLiteral("调度中心状态已重置（无备用方法）"));
}

QCoro::Task<void> MultiFingerActions::fixedPan(FixedPanAction a)
{
    const char* gesture = a.fourFingers ? "four-finger pan" : "five-finger pan";
    if (m_fixedPanInFlight) {
        // The plugin is still busy with the last pan: one more would only queue
        // behind it, and every pointer move with it.
        m_observer.report(gesture, [] { return QStringLiteral("skipped: the previous pan has not answered"); });
        m_console.plain(QStringLiteral("🎯 上一次平移尚未完成，跳过本次平移"));
        co_return;
    }
    m_observer.report(gesture, [&] {
        return (a.fourFingers ? QStringLiteral("simulateFourFingerPan ") : QStringLiteral("simulateFiveFingerPan "))
            + fromTo(a.from, a.to);
    });
    m_fixedPanInFlight = true;
    QCoro::Task<void> call = a.fourFingers ? InputRelay::simulateFourFingerPan(a.from.x, a.from.y, a.to.x, a.to.y)
                                           : InputRelay::simulateFiveFingerPan(a.from.x, a.from.y, a.to.x, a.to.y);
    try {
        co_await answered(std::move(call));
    } catch (const std::exception&) {
        m_fixedPanInFlight = false;
        throw;
    }
    m_fixedPanInFlight = false;
}

}  // namespace tavrix
