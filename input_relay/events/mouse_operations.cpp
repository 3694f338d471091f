#include "input_relay/events/mouse_operations.h"

#include "input_relay/events/event_values.h"
#include "input_relay/plugin_log.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tavrix::input_relay {

using platform::EventField;
using platform::EventSource;
using platform::EventType;
using platform::InputEvent;
using platform::MouseButton;
using platform::ScrollUnit;
namespace EventFlags = platform::EventFlags;

namespace {
constexpr double kDoubleClickGapMs = 50;
constexpr double kDoubleClickAtPointerGapMs = 100;
constexpr int64_t kDragStepMs = 50;
// Lower bound on drag steps, so that a short drag still passes through intermediate points instead
// of jumping.
constexpr int64_t kMinDragSteps = 10;
constexpr int64_t kScrollPhaseChanged = 2;
}  // namespace

// Keeps references into the platform, which must outlive this object. The move clock starts here,
// so a first move within 16 ms of construction is not logged.
MouseOperations::MouseOperations(platform::Platform& platform)
    : m_events(*platform.events), m_sleeper(*platform.sleeper), m_lastMoveTime(platform.sleeper->monotonicNs())
{
}

void MouseOperations::moveMouse(QPointF to)
{
    const uint64_t now = m_sleeper.monotonicNs();
    // Continuous finger movement arrives at report rate; only a move after a
    // pause is worth a line. It is stamped now and written once the event is
    // on its way (first, should the poster have a line of its own).
    std::optional<DeferredPluginLine> line;
    if (now - m_lastMoveTime > kMoveLogGapNs)
        line.emplace([to] { return QStringLiteral(" 🖱️ 移动鼠标到 ") + describePoint(to); });
    m_events.post(InputEvent::mouse(EventType::mouseMoved, to, MouseButton::left, EventSource::pointerMoves));
    m_lastMoveTime = now;
}

// Posts down and up back to back with no pause; logging is left to the callers.
void MouseOperations::leftClickPair(QPointF at)
{
    const InputEvent down = InputEvent::mouse(EventType::leftMouseDown, at);
    const InputEvent up = InputEvent::mouse(EventType::leftMouseUp, at);
    m_events.post(down);
    m_events.post(up);
}

void MouseOperations::click(QPointF at)
{
    pluginLog(QStringLiteral(" 🖱️ 点击 ") + describePoint(at));
    leftClickPair(at);
    pluginLog(QStringLiteral(" ✅ 点击完成"));
}

void MouseOperations::mouseDown(QPointF at)
{
    pluginLog(QStringLiteral(" 🖱️ 鼠标按下 ") + describePoint(at));
    m_events.post(InputEvent::mouse(EventType::leftMouseDown, at));
}

void MouseOperations::mouseUp(QPointF at)
{
    pluginLog(QStringLiteral(" 🖱️ 鼠标抬起 ") + describePoint(at));
    m_events.post(InputEvent::mouse(EventType::leftMouseUp, at));
}

void MouseOperations::mouseDrag(QPointF to)
{
    pluginLog(QStringLiteral(" 🖱️ 拖拽到 ") + describePoint(to));
    m_events.post(InputEvent::mouse(EventType::leftMouseDragged, to, MouseButton::left, EventSource::dragSteps));
}

engine::EncodableMap MouseOperations::getCurrentMousePosition()
{
    const QPointF p = m_events.currentPointerLocation();
    return engine::EncodableMap{{"x", p.x()}, {"y", p.y()}};
}

void MouseOperations::clickAtCurrentPosition()
{
    // Read once, so that press and release land on the same point even if the pointer moves
    // meanwhile.
    const QPointF at = m_events.currentPointerLocation();
    pluginLog(QStringLiteral(" 🖱️ 在当前位置点击 ") + describePoint(at));
    leftClickPair(at);
}

void MouseOperations::doubleClickAtCurrentPosition()
{
    const QPointF at = m_events.currentPointerLocation();
    pluginLog(QStringLiteral(" 🖱️ 在当前位置双击 ") + describePoint(at));
    // Built ahead of the first click, but posted only after the pause. The Fn flag sits on this
    // second press alone.
    InputEvent secondDown = InputEvent::mouse(EventType::leftMouseDown, at);
    secondDown.flags = EventFlags::secondaryFn;
    leftClickPair(at);
    m_sleeper.sleepMs(kDoubleClickAtPointerGapMs);
    m_events.post(secondDown);
    m_events.post(InputEvent::mouse(EventType::leftMouseUp, at));
}

void MouseOperations::doubleClick(QPointF at)
{
    pluginLog(QStringLiteral(" 🖱️ 双击 ") + describePoint(at));
    // Stamps the click count on an event: 1 on the first pair and 2 on the second, which is how
    // macOS applications tell a double click from two single ones.
    auto withClickState = [at](EventType type, int64_t clickState) {
        InputEvent e = InputEvent::mouse(type, at);
        e.integerFields[EventField::mouseEventClickState] = clickState;
        return e;
    };
    m_events.post(withClickState(EventType::leftMouseDown, 1));
    m_events.post(withClickState(EventType::leftMouseUp, 1));
    m_sleeper.sleepMs(kDoubleClickGapMs);
    m_events.post(withClickState(EventType::leftMouseDown, 2));
    m_events.post(withClickState(EventType::leftMouseUp, 2));
}

void MouseOperations::drag(QPointF start, QPointF end, int64_t durationMs)
{
    pluginLog(QStringLiteral(" 🖱️ 拖拽 从 %1 到 %2，时长 %3 ms")
                  .arg(describePoint(start), describePoint(end))
                  .arg(durationMs));
    // Checked before the button goes down, since returning after the press would leave it held.
    if (!isUsableDurationMs(static_cast<double>(durationMs))) {
        pluginLog(QStringLiteral(" ❌ 拖拽时长无效，已忽略: %1 ms").arg(durationMs));
        return;
    }
    m_events.post(InputEvent::mouse(EventType::leftMouseDown, start));
    // One step per 50 ms, but at least ten: 1000 ms gives 20 steps, while 300 ms gives 6 and is
    // raised to 10.
    const int64_t steps = std::max(kMinDragSteps, durationMs / kDragStepMs);
    // Derived from the final step count, so the pauses add up to the requested duration: 300 ms
    // over 10 steps is 30 ms each.
    const double pauseMs = static_cast<double>(durationMs) / static_cast<double>(steps);
    const double stepX = (end.x() - start.x()) / static_cast<double>(steps);
    const double stepY = (end.y() - start.y()) / static_cast<double>(steps);
    // Starts at 1 because the press already covers the start point. Each point is computed from
    // the start rather than from the previous point, so rounding errors do not build up.
    for (int64_t i = 1; i <= steps; ++i) {
        const QPointF p(start.x() + stepX * static_cast<double>(i), start.y() + stepY * static_cast<double>(i));
        m_events.post(InputEvent::mouse(EventType::leftMouseDragged, p));
        m_sleeper.sleepMs(pauseMs);
    }
    // Uses the exact end point, whatever rounding the last step carried.
    m_events.post(InputEvent::mouse(EventType::leftMouseUp, end));
    pluginLog(QStringLiteral(" ✅ 拖拽完成"));
}

void MouseOperations::smoothScrollWheel(QPointF at, double deltaX, double deltaY)
{
    pluginLog(
        QStringLiteral(" 🖱️ 滚动 位置 %1 deltaX=%2 deltaY=%3").arg(describePoint(at)).arg(deltaX).arg(deltaY));
    const double tenthY = deltaY / 10;
    const double tenthX = deltaX / 10;
    // The wheel takes whole lines while the fixed-point fields below keep the fraction: a deltaY
    // of 25 becomes 2 lines and 2.5.
    const auto wheel1 = truncateToInt32(tenthY);
    const auto wheel2 = truncateToInt32(tenthX);
    // Both axes must convert; one unusable delta drops the whole scroll, not just its own axis.
    if (!wheel1 || !wheel2) {
        pluginLog(QStringLiteral(" ❌ 滚动值无法转换为滚轮行数，未发送: deltaX=%1 deltaY=%2").arg(deltaX).arg(deltaY));
        return;
    }
    // The vertical amount goes first, as axis 1, and the horizontal second; the fixed-point fields
    // must keep the same order.
    InputEvent e = InputEvent::scroll(ScrollUnit::line, 2, *wheel1, *wheel2);
    e.location = at;
    e.integerFields[EventField::scrollWheelEventIsContinuous] = 1;
    e.doubleFields[EventField::scrollWheelEventFixedPtDeltaAxis1] = tenthY;
    e.doubleFields[EventField::scrollWheelEventFixedPtDeltaAxis2] = tenthX;
    e.integerFields[EventField::scrollWheelEventScrollPhase] = kScrollPhaseChanged;
    m_events.post(e);
    pluginLog(QStringLiteral(" ✅ 滚动已发送: 垂直 %1，水平 %2").arg(tenthY).arg(tenthX));
}

void MouseOperations::scrollWheel(QPointF at, double deltaX, double deltaY)
{
    pluginLog(QStringLiteral(" 🖱️ scrollWheel 位置 ") + describePoint(at));
    smoothScrollWheel(at, deltaX, deltaY);
}

void MouseOperations::scrollWheelAtCurrentPosition(double deltaX, double deltaY)
{
    const QPointF at = m_events.currentPointerLocation();
    pluginLog(QStringLiteral(" 🖱️ 在当前位置滚动 ") + describePoint(at));
    smoothScrollWheel(at, deltaX, deltaY);
}

void MouseOperations::simulateZoom(QPointF at, double magnification)
{
    pluginLog(QStringLiteral(" 🔍 缩放 位置 %1 倍率 %2").arg(describePoint(at)).arg(magnification));
    const double tripled = std::fabs(3 * magnification);
    // The floor of 1 keeps a small zoom from truncating to no movement: 0.2 triples to 0.6 and is
    // raised to 1, while -1.5 gives 4.5 and then 4.
    const auto value = truncateToInt32(std::max(tripled, 1.0));
    // Rejects NaN and infinity explicitly, because the floor above does not filter them out:
    // std::max returns its first argument when that is NaN.
    if (!std::isfinite(magnification) || !value) {
        pluginLog(QStringLiteral(" ❌ 缩放倍率无法转换为滚轮行数，未发送: %1").arg(magnification));
        return;
    }
    // Puts back the sign that fabs removed, so -1.5 ends as -4. Negating cannot overflow, as the
    // value is at least 1.
    const int32_t wheel = magnification > 0 ? *value : -*value;
    pluginLog(QStringLiteral(" 🔍 原始倍率 %1，三倍值 %2，滚轮值 %3").arg(magnification).arg(tripled).arg(wheel));
    InputEvent e = InputEvent::scroll(ScrollUnit::line, 1, wheel);
    e.flags = EventFlags::command;
    e.location = at;
    m_events.post(e);
}

void MouseOperations::rightClickPair(QPointF at)
{
    m_events.post(InputEvent::mouse(EventType::rightMouseDown, at, MouseButton::right));
    m_events.post(InputEvent::mouse(EventType::rightMouseUp, at, MouseButton::right));
}

void MouseOperations::rightClick(QPointF at)
{
    pluginLog(QStringLiteral(" 🖱️ 右键点击 ") + describePoint(at));
    rightClickPair(at);
}

void MouseOperations::rightClickAtCurrentPosition()
{
    const QPointF at = m_events.currentPointerLocation();
    pluginLog(QStringLiteral(" 🖱️ 在当前位置右键点击 ") + describePoint(at));
    rightClickPair(at);
}

}  // namespace tavrix::input_relay
