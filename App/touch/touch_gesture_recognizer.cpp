#include "App/touch/touch_gesture_recognizer.h"

#include <algorithm>
#include <cmath>

namespace tavrix {

namespace {

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

}  // namespace

TouchGestureRecognizer::TouchGestureRecognizer(Scheduler& scheduler, Callbacks callbacks)
    : m_scheduler(scheduler), m_console(scheduler), m_callbacks(std::move(callbacks))
{
}

TouchGestureRecognizer::~TouchGestureRecognizer() = default;

void TouchGestureRecognizer::setSettings(const GestureSettings& settings)
{
    m_longPressEnabled = settings.longPressRightClick;
    m_longPressDelayMs =
        std::clamp(settings.longPressDelayMs, GestureSettings::kMinLongPressMs, GestureSettings::kMaxLongPressMs);
    if (!m_longPressEnabled)
        m_longPressTimer.cancel();
}

double TouchGestureRecognizer::calculateDistance(const TouchPoint& a, const TouchPoint& b)
{
    const double dx = double(a.x) - double(b.x);
    const double dy = double(a.y) - double(b.y);
    return std::sqrt(dx * dx + dy * dy);
}

bool TouchGestureRecognizer::hasTouchMoved(const TouchPoint& point, const TouchPoint& previous)
{
    return calculateDistance(point, previous) > kMoveThreshold;
}

void TouchGestureRecognizer::call(const Callback& callback, const TouchPoint& point)
{
    if (callback)
        callback(double(point.x), double(point.y));
}

void TouchGestureRecognizer::processTouchPoint(const std::optional<TouchPoint>& point)
{
    if (!point) {
        handleTouchEnd();
        return;
    }
    if (!m_lastTouchPoint)
        handleTouchStart(*point);
    else if (hasTouchMoved(*point, *m_lastTouchPoint))
        handleTouchMove(*point);
    // Stored even when the step was too small to count as a move, so movement is judged from one
    // report to the next. The distance from the first contact is checked separately, for drags and
    // at the lift.
    m_lastTouchPoint = *point;
}

// Both limits are inclusive, and `now` is the moment the second touch lands, not when it lifts.
bool TouchGestureRecognizer::canBeDoubleTap(const TouchPoint& point, int64_t now) const
{
    return m_lastClickTime && m_lastClickPoint && now - *m_lastClickTime <= kDoubleTapMaxIntervalMs
        && calculateDistance(point, *m_lastClickPoint) <= kDoubleTapMaxDistance;
}

// Reports the recorded tap without waiting for the timer, and does nothing if none is recorded.
// The timer is cancelled and the record cleared before the callback, so the same tap cannot be
// reported twice.
void TouchGestureRecognizer::clickPendingTapNow()
{
    if (!m_lastClickPoint)
        return;
    m_clickTimer.cancel();
    const TouchPoint point = *m_lastClickPoint;
    m_lastClickTime.reset();
    m_lastClickPoint.reset();
    call(m_callbacks.onTap, point);
}

void TouchGestureRecognizer::handleTouchStart(const TouchPoint& point)
{
    m_touchStartTime = m_scheduler.nowMs();
    m_touchStartPoint = point;
    // A touch that cannot complete a double click must not swallow the
    // first tap: that one is clicked before the pointer moves away.
    if (m_clickTimer.isActive() && !canBeDoubleTap(point, *m_touchStartTime))
        clickPendingTapNow();
    call(m_callbacks.onMove, point);
    m_hasMoved = false;
    m_isDragging = false;
    m_console.stamped("🎯", QStringLiteral("触摸开始: ") + point.toString());
    if (m_longPressEnabled)
        m_longPressTimer =
            Timer(m_scheduler, m_scheduler.singleShot(m_longPressDelayMs, [this] { onLongPressTimer(); }));

    if (m_lastClickTime && m_lastClickPoint) {
        const int64_t interval = *m_touchStartTime - *m_lastClickTime;
        const double distance = calculateDistance(point, *m_lastClickPoint);
        m_console.stamped("🎯",
                          QStringLiteral("双击预检: 间隔=%1ms (阈值%2ms), 距离=%3px (阈值%4px)")
                              .arg(interval)
                              .arg(kDoubleTapMaxIntervalMs)
                              .arg(distance, 0, 'f', 1)
                              .arg(kDoubleTapMaxDistance, 0, 'f', 1));
        if (interval <= kDoubleTapMaxIntervalMs && distance <= kDoubleTapMaxDistance)
            m_clickTimer.cancel();  // the first tap may become half of a double tap
    }
}

void TouchGestureRecognizer::handleTouchMove(const TouchPoint& point)
{
    if (!m_lastTouchPoint || !m_touchStartPoint)
        return;
    if (Console::enabled())
        m_console.stamped("🎯", QStringLiteral("触摸移动: ") + point.toString());
    m_hasMoved = true;

    if (!m_isDragging && !m_longPressed) {
        const double distance = calculateDistance(*m_touchStartPoint, point);
        if (distance >= kDragStartDistance) {
            m_isDragging = true;
            m_console.stamped("🎯",
                              QStringLiteral("开始拖拽: 距离=%1px (阈值%2px)")
                                  .arg(distance, 0, 'f', 1)
                                  .arg(kDragStartDistance, 0, 'f', 1));
            m_clickTimer.cancel();
            m_longPressTimer.cancel();
            // The drag begins where the finger first touched.
            call(m_callbacks.onDragStart, *m_touchStartPoint);
        }
    }
    call(m_isDragging ? m_callbacks.onDragUpdate : m_callbacks.onMove, point);
}

void TouchGestureRecognizer::handleTouchEnd()
{
    if (m_lastTouchPoint && m_touchStartTime) {
        const int64_t duration = m_scheduler.nowMs() - *m_touchStartTime;
        const double distance = m_touchStartPoint ? calculateDistance(*m_touchStartPoint, *m_lastTouchPoint) : 0.0;
        m_console.stamped("🎯",
                          QStringLiteral("触摸结束: 持续时间=%1ms, 距离=%2px, 是否移动=%3, 是否拖拽=%4")
                              .arg(duration)
                              .arg(distance, 0, 'f', 1)
                              .arg(boolText(m_hasMoved), boolText(m_isDragging)));
        if (m_isDragging)
            call(m_callbacks.onDragEnd, *m_lastTouchPoint);
        else if (!m_longPressed && !m_hasMoved && duration <= kClickMaxDurationMs && distance <= kClickMaxDistance)
            handlePossibleClick();
    }
    reset();
}

void TouchGestureRecognizer::handlePossibleClick()
{
    if (!m_lastTouchPoint)
        return;
    const TouchPoint point = *m_lastTouchPoint;
    const int64_t now = m_scheduler.nowMs();
    const bool hasClick = m_lastClickTime && m_lastClickPoint;
    m_console.stamped("🎯",
                      QStringLiteral("可能的单击: (%1, %2), 上次单击时间=%3, 上次单击位置=%4, 单击定时器=%5")
                          .arg(point.x)
                          .arg(point.y)
                          .arg(m_lastClickTime ? QStringLiteral("有") : QStringLiteral("无"))
                          .arg(m_lastClickPoint ? QStringLiteral("有") : QStringLiteral("无"))
                          .arg(m_clickTimer.isActive() ? QStringLiteral("运行中") : QStringLiteral("无")));

    // The interval here runs from lift to lift, while handleTouchStart() measures up to the
    // landing of the second touch.
    if (hasClick) {
        const int64_t interval = now - *m_lastClickTime;
        const double distance = calculateDistance(point, *m_lastClickPoint);
        if (interval <= kDoubleTapMaxIntervalMs && distance <= kDoubleTapMaxDistance) {
            m_clickTimer.cancel();
            m_console.stamped("🎯", QStringLiteral("识别双击手势: (%1, %2)").arg(point.x).arg(point.y));
            // Clearing the record makes a third quick tap start afresh as a possible single tap
            // instead of pairing with the second.
            m_lastClickTime.reset();
            m_lastClickPoint.reset();
            call(m_callbacks.onDoubleTap, point);
            return;
        }
        m_console.plain(QStringLiteral("双击条件不满足: 时间=%1, 距离=%2")
                            .arg(interval <= kDoubleTapMaxIntervalMs ? QStringLiteral("正常") : QStringLiteral("超时"))
                            .arg(distance > kDoubleTapMaxDistance ? QStringLiteral("过远") : QStringLiteral("正常")));
    }

    m_clickTimer.cancel();
    m_lastClickTime = now;
    m_lastClickPoint = point;
    // The captured time identifies this click, and onClickTimer() compares it with the record
    // before reporting a tap.
    m_clickTimer = Timer(m_scheduler, m_scheduler.singleShot(kClickConfirmDelayMs, [this, now] { onClickTimer(now); }));
}

void TouchGestureRecognizer::onClickTimer(int64_t recordedAt)
{
    // The spent handle is dropped first, since handleTouchStart() takes an active timer as the
    // sign of a tap still waiting.
    m_clickTimer = Timer();
    if (m_lastClickTime && *m_lastClickTime == recordedAt && m_lastClickPoint) {
        const TouchPoint point = *m_lastClickPoint;
        m_console.stamped("🎯", QStringLiteral("单击定时器触发: 确认单击手势 (%1, %2)").arg(point.x).arg(point.y));
        m_lastClickTime.reset();
        m_lastClickPoint.reset();
        call(m_callbacks.onTap, point);
    } else {
        m_console.plain(QStringLiteral("单击定时器触发: 状态已变化，跳过执行"));
    }
}

void TouchGestureRecognizer::onLongPressTimer()
{
    m_longPressTimer = Timer();
    if (!m_lastTouchPoint || m_isDragging)
        return;
    const TouchPoint point = *m_lastTouchPoint;
    m_longPressed = true;
    m_console.stamped("🎯", QStringLiteral("识别长按手势: (%1, %2)").arg(point.x).arg(point.y));
    call(m_callbacks.onLongPress, point);
}

void TouchGestureRecognizer::reset()
{
    m_longPressTimer.cancel();
    m_longPressed = false;
    m_lastTouchPoint.reset();
    m_touchStartPoint.reset();
    m_touchStartTime.reset();
    m_hasMoved = false;
    m_isDragging = false;
}

// Gives the receiver of onDragStart its matching onDragEnd, at the last known point. It must run
// before reset(), which clears both the flag and that point.
void TouchGestureRecognizer::endDragUnderWay()
{
    if (m_isDragging && m_lastTouchPoint)
        call(m_callbacks.onDragEnd, *m_lastTouchPoint);
}

// Abandons the current touch but still reports an earlier recorded tap, including one whose timer
// the current touch had already stopped.
void TouchGestureRecognizer::cancelTouch()
{
    endDragUnderWay();
    reset();
    clickPendingTapNow();
}

// Unlike cancelTouch(), this discards a recorded tap instead of reporting it.
void TouchGestureRecognizer::interrupt()
{
    endDragUnderWay();
    dispose();
}

// Makes no callbacks, so a drag under way is dropped without onDragEnd; interrupt() sends that
// first.
void TouchGestureRecognizer::dispose()
{
    m_clickTimer.cancel();
    reset();
    m_lastClickTime.reset();
    m_lastClickPoint.reset();
}

}  // namespace tavrix
