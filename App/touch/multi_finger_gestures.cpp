/*
 * Turns reports of two to five fingers into scrolling, zooming, right clicks, Mission Control and
 * pans sent through the input relay. The first report of a two- or three-finger gesture stores a
 * baseline; later ones are measured against it and may fire an action. A pending two-finger tap is
 * sent on release, so checkAndTriggerTwoFingerTapOnRelease() has to run before endGesture() clears
 * it. State is marked before a plugin call and, after the wait, written only if this object lives
 * and, for the stored contacts, the same gesture is still running.
 */
#include "App/touch/multi_finger_gestures.h"

#include "App/input_relay/input_relay.h"
#include "App/touch/display_tracker.h"
#include "App/touch/touch_gesture_recognizer.h"
#include "App/utils/text_format.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace tavrix {

namespace {

QString pair(double x, double y)
{
    return QStringLiteral("(") + text::real(x) + QStringLiteral(", ") + text::real(y) + u')';
}

// 12.34 gives "12.3"; for log text only.
QString oneDecimal(double v)
{
    return QString::number(v, 'f', 1);
}

using text::errorText;

QString contactList(const TouchContacts& contacts)
{
    QStringList parts;
    for (const TouchPoint& p : contacts)
        parts << QStringLiteral("(%1, %2)").arg(p.x).arg(p.y);
    return parts.join(QStringLiteral(", "));
}

// The two wordings of one direction in the log: the gesture's name and the way the content
// scrolls.
struct DirectionText {
    const char* name;  // 上滑, 下滑, 左滑, 右滑
    const char* way;   // 向上, 向下, 向左, 向右
};

}  // namespace

MultiFingerGestures::MultiFingerGestures(Scheduler& scheduler, const DisplayTracker& tracker,
                                         MissionControlState& missionControl, std::function<void()> onStateChanged)
    : m_scheduler(scheduler),
      m_console(scheduler),
      m_tracker(tracker),
      m_missionControl(missionControl),
      m_onStateChanged(std::move(onStateChanged))
{
}

// Tells the owner that a visible flag changed. An empty callback is allowed.
void MultiFingerGestures::changed() const
{
    if (m_onStateChanged)
        m_onStateChanged();
}

// Average of the contacts: (100, 200) and (300, 400) give (200, 300). An empty list returns the
// initial centre and avoids a division by zero.
MultiFingerGestures::Centre MultiFingerGestures::centreOf(const TouchContacts& contacts)
{
    Centre c;
    if (contacts.empty())
        return c;
    for (const TouchPoint& p : contacts) {
        c.x += p.x;
        c.y += p.y;
    }
    c.x /= contacts.size();
    c.y /= contacts.size();
    return c;
}

// The centre is cut to whole touch units first, because the tracker converts integers. Without a
// target the result is (0, 0).
ScreenPoint MultiFingerGestures::screenCentre(const Centre& centre) const
{
    return m_tracker.convert(int(centre.x), int(centre.y));
}

// Turned to the display's axes, so that "up" means up as the user sees it on a rotated monitor.
// The result stays in touch units, and the movement thresholds are compared with it in that unit.
TouchDelta MultiFingerGestures::displayDelta(const Centre& previous, const Centre& current) const
{
    return m_tracker.convertDelta(current.x - previous.x, current.y - previous.y);
}

// ---- two fingers ----

QCoro::Task<void> MultiFingerGestures::handleTwoFingerTouch(TouchContacts contacts)
{
    // Life and gesture are two separate questions after a wait: the object may be gone, or it may
    // live on while the fingers have already been lifted.
    const auto alive = m_life.watch();
    const GestureSerial::Tag gesture = m_gestures.current();
    const int64_t now = m_scheduler.nowMs();
    const Centre centre = centreOf(contacts);
    const ScreenPoint screen = screenCentre(centre);
    // Needs at least two contacts; the caller must not pass fewer.
    const double distance = TouchGestureRecognizer::calculateDistance(contacts[0], contacts[1]);

    // First report of the gesture: there is nothing to measure against yet, so it stores the
    // baseline and fires nothing.
    if (!m_twoFingerLastPoints || !m_twoFingerStartTime) {
        m_twoFingerLastPoints = contacts;
        m_twoFingerStartTime = now;
        m_twoFingerStartDistance = distance;
        m_isTwoFingerSwiping = false;
        m_isTwoFingerZooming = false;
        changed();
        m_console.stamped("🎯",
                          QStringLiteral("双指触摸开始: 中心点(%1, %2), 距离: %3")
                              .arg(text::real(centre.x), text::real(centre.y), oneDecimal(distance)));
        co_return;
    }

    // Movement since the last stored contacts, not since the start, as these are replaced at the
    // end of the handler.
    const auto [dx, dy] = displayDelta(centreOf(*m_twoFingerLastPoints), centre);
    // Spread since the start of the gesture: with 400 at the start, distances of 430 and 470 give
    // 30 and 70. A slow pinch therefore adds up until it passes the threshold. Without a start
    // distance the change is 0.
    const double change = distance - m_twoFingerStartDistance.value_or(distance);

    // One such movement rules out a tap for the rest of the gesture, even if the fingers then
    // rest.
    if (std::abs(dx) > kTwoFingerMovedThreshold || std::abs(dy) > kTwoFingerMovedThreshold) {
        m_twoFingerMoved = true;
        m_twoFingerTapPending = false;
        m_twoFingerTapCenter.reset();
        m_console.plain(QStringLiteral("检测到滑动行为(%1, %2)，禁用双指点击").arg(text::real(dx), text::real(dy)));
    }

    // Run before each wait below, so that a release during the plugin call finds no tap pending
    // and does not add a right click to a scroll or zoom.
    auto fired = [this] {
        m_twoFingerMoved = true;
        m_twoFingerTapPending = false;
        m_twoFingerTapCenter.reset();
    };

    // The first kind of action to fire fixes the gesture: zooming keeps scrolling out and
    // scrolling keeps zooming out until the flags are reset. Zoom is tested first, so it wins when
    // one report would fit both.
    if (change > kZoomThreshold && !m_isTwoFingerSwiping) {
        m_isTwoFingerZooming = true;
        fired();
        changed();
        co_await zoom(true, screen, change);
        if (alive.expired())
            co_return;
        m_console.stamped("🎯", QStringLiteral("✨ 双指放大: 距离增加 %1px").arg(oneDecimal(change)));
    } else if (change < -kZoomThreshold && !m_isTwoFingerSwiping) {
        m_isTwoFingerZooming = true;
        fired();
        changed();
        co_await zoom(false, screen, -change);
        if (alive.expired())
            co_return;
        m_console.stamped("🎯", QStringLiteral("✨ 双指缩小: 距离减少 %1px").arg(oneDecimal(-change)));
    } else if (!m_isTwoFingerZooming && std::abs(dx) < kScrollThreshold
               && (dy < -kScrollThreshold || dy > kScrollThreshold)) {
        // Display y grows downwards, so a negative dy is a movement up. The other axis must stay
        // below the threshold; a diagonal move past it on both axes scrolls neither way.
        const Direction direction = dy < 0 ? Direction::up : Direction::down;
        m_isTwoFingerSwiping = true;
        fired();
        changed();
        co_await scroll(direction, screen, std::abs(dy));
        if (alive.expired())
            co_return;
        m_console.stamped("🎯",
                          QStringLiteral("✨ 双指%1: 移动 %2px")
                              .arg(direction == Direction::up ? QStringLiteral("上滑") : QStringLiteral("下滑"),
                                   oneDecimal(std::abs(dy))));
    } else if (!m_isTwoFingerZooming && std::abs(dy) < kScrollThreshold
               && (dx < -kScrollThreshold || dx > kScrollThreshold)) {
        const Direction direction = dx < 0 ? Direction::left : Direction::right;
        m_isTwoFingerSwiping = true;
        fired();
        changed();
        co_await scroll(direction, screen, std::abs(dx));
        if (alive.expired())
            co_return;
        m_console.stamped("🎯",
                          QStringLiteral("✨ 双指%1: 移动 %2px")
                              .arg(direction == Direction::left ? QStringLiteral("左滑") : QStringLiteral("右滑"),
                                   oneDecimal(std::abs(dx))));
    } else if (m_twoFingerStartTime && now - *m_twoFingerStartTime < kTapWindowMs && std::abs(dx) < kTapMaxDelta
               && std::abs(dy) < kTapMaxDelta && !m_isTwoFingerSwiping && !m_isTwoFingerZooming && !m_twoFingerMoved) {
        // Only a candidate: a finger may still start to move or pinch. Later quiet reports within
        // the time window renew the position, and the click itself waits for the release.
        m_twoFingerTapPending = true;
        m_twoFingerTapCenter = screen;
        m_console.stamped("🎯",
                          QStringLiteral("👆 双指点击候选: 触摸中心(%1, %2) → 等待抬起后触发")
                              .arg(text::real(centre.x), text::real(centre.y)));
    }

    // If the fingers were lifted during the wait, the reset has cleared this field, and a new
    // gesture may already have its own baseline. Old contacts written here would give it a false
    // first movement.
    if (m_gestures.isCurrent(gesture))
        m_twoFingerLastPoints = contacts;
}

// Sends one wheel step in proportion to the movement. Calls that follow too closely are dropped,
// not queued, and a plugin error ends in the log.
QCoro::Task<void> MultiFingerGestures::scroll(Direction direction, ScreenPoint at, double amount)
{
    // Indexed by the enum's value, so the rows must stand in the order of Direction: up, down,
    // left, right.
    static constexpr DirectionText texts[] = {{"上滑", "向上"}, {"下滑", "向下"}, {"左滑", "向左"}, {"右滑", "向右"}};
    const DirectionText& t = texts[int(direction)];
    const QString name = QString::fromUtf8(t.name);
    m_console.stamped("🎯", QStringLiteral("执行双指") + name + QStringLiteral("手势"));

    const int64_t now = m_scheduler.nowMs();
    if (m_lastScrollTime && now - *m_lastScrollTime < kScrollIntervalMs)
        co_return;  // throttled: dropped
    // Set before the plugin is called, so that reports arriving during the wait are throttled as
    // well.
    m_lastScrollTime = now;

    // `amount` is a positive length; the sign comes from the direction. Up and right give positive
    // deltas, down and left negative ones.
    const double step = kScrollFactor * amount;
    double deltaX = 0.0;
    double deltaY = 0.0;
    switch (direction) {
    case Direction::right:
        deltaX = step;
        break;
    case Direction::left:
        deltaX = -step;
        break;
    case Direction::down:
        deltaY = -step;
        break;
    case Direction::up:
        deltaY = step;
        break;
    }
    const auto alive = m_life.watch();
    try {
        co_await InputRelay::scrollWheel(deltaX, deltaY, at.x, at.y);
        if (alive.expired())
            co_return;
        m_console.stamped("🎯",
                          QStringLiteral("双指") + name + QStringLiteral(" - 在触摸位置") + pair(at.x, at.y)
                              + QString::fromUtf8(t.way) + QStringLiteral("滚动 ") + oneDecimal(step)
                              + QStringLiteral("px"));
    } catch (const std::exception& e) {
        if (!alive.expired())
            m_console.plain(QStringLiteral("双指") + name + QStringLiteral("执行失败: ") + errorText(e));
    }
}

// `amount` is positive both ways and `in` sets the sign: 50 when zooming out becomes -50 times the
// factor. Errors are not caught here but pass through the touch handler to its caller.
QCoro::Task<void> MultiFingerGestures::zoom(bool in, ScreenPoint at, double amount)
{
    const auto alive = m_life.watch();
    const double magnification = (in ? kZoomFactor : -kZoomFactor) * amount;
    co_await InputRelay::simulateZoom(magnification, at.x, at.y);
    if (alive.expired())
        co_return;
    m_console.plain(
        (in ? QStringLiteral("双指放大执行完成，放大倍数: ") : QStringLiteral("双指缩小执行完成，缩小倍数: "))
        + QString::number(magnification, 'f', 3));
}

// True for the first tap and again once the full cooldown has passed; a tap exactly at its end
// counts. Prints the elapsed time when it refuses.
bool MultiFingerGestures::canTriggerTwoFingerTap() const
{
    if (!m_lastTwoFingerTapTime)
        return true;
    const int64_t elapsed = m_scheduler.nowMs() - *m_lastTwoFingerTapTime;
    if (elapsed >= kTapCooldownMs)
        return true;
    m_console.plain(QStringLiteral("🎯 双指轻点冷却中，距离上次: %1ms").arg(elapsed));
    return false;
}

QCoro::Task<void> MultiFingerGestures::checkAndTriggerTwoFingerTapOnRelease()
{
    // The cooldown is asked last, so its message appears only when there really is a tap to send.
    if (m_twoFingerTapPending && m_twoFingerTapCenter && canTriggerTwoFingerTap()) {
        if (m_twoFingerMoved || m_isTwoFingerSwiping || m_isTwoFingerZooming) {
            m_console.stamped("🎯", QStringLiteral("双指抬起但检测到滑动或其他手势，取消点击"));
            m_twoFingerTapPending = false;
            m_twoFingerTapCenter.reset();
            co_return;
        }
        // Copied before the wait, because endGesture() may clear the stored centre while the click
        // is under way.
        const ScreenPoint at = *m_twoFingerTapCenter;
        m_console.stamped("🎯", QStringLiteral("双指抬起后触发点击: 坐标") + pair(at.x, at.y));
        co_await twoFingerTap(at);
        co_return;
    }
    if (m_twoFingerTapPending)
        m_console.stamped("🎯", QStringLiteral("双指抬起但不满足点击条件，取消点击"));
}

QCoro::Task<void> MultiFingerGestures::twoFingerTap(ScreenPoint at)
{
    const auto alive = m_life.watch();
    m_console.plain(QStringLiteral("双指轻点: 在触摸中心点") + pair(at.x, at.y) + QStringLiteral("执行右键"));
    // Set before the click is sent, so the cooldown runs from the request and not from the
    // plugin's reply. Errors of the click pass to the caller.
    m_lastTwoFingerTapTime = m_scheduler.nowMs();
    co_await InputRelay::rightClick(at.x, at.y);
    if (!alive.expired())
        m_console.plain(QStringLiteral("双指轻点右键执行完成"));
}

// The serial moves on first: handlers still waiting then see that their gesture is over and leave
// the cleared state alone. Cooldown times, the Mission Control state and a running fixed pan
// outlast the gesture.
void MultiFingerGestures::endGesture()
{
    m_gestures.next();
    resetTwoFingerGestureState();
    resetThreeFingerGestureState();
}

void MultiFingerGestures::resetTwoFingerGestureState()
{
    // Read before the flags are cleared, so that the owner is notified only if a swipe or zoom was
    // showing.
    const bool flagsWereSet = m_isTwoFingerSwiping || m_isTwoFingerZooming;
    m_twoFingerLastPoints.reset();
    m_twoFingerStartTime.reset();
    m_twoFingerStartDistance.reset();
    m_isTwoFingerSwiping = false;
    m_isTwoFingerZooming = false;
    m_twoFingerMoved = false;
    m_twoFingerTapPending = false;
    m_twoFingerTapCenter.reset();
    // Lets the first scroll of the next gesture through without throttling. The time of the last
    // tap is kept, since its cooldown must span gestures.
    m_lastScrollTime.reset();
    if (flagsWereSet)
        changed();
}

// ---- three fingers ----

QCoro::Task<void> MultiFingerGestures::handleThreeFingerTouch(TouchContacts contacts)
{
    // The checks below run in a fixed order: switch lock, stale Mission Control state, baseline,
    // already fired, cooldown, timeout. Only a report that passes them all is measured as a swipe.
    const auto alive = m_life.watch();
    const GestureSerial::Tag gesture = m_gestures.current();
    const int64_t now = m_scheduler.nowMs();

    if (m_missionControl.lock && m_missionControl.lockTime) {
        // Locked at 10000, a report at 12999 is refused and one at 13000 lifts the lock and goes
        // on.
        const int64_t locked = now - *m_missionControl.lockTime;
        if (locked < MissionControlState::kSwitchLockMs) {
            m_console.stamped("🎯", QStringLiteral("调度中心切换锁定中(%1 ms)，禁用三指手势").arg(locked));
            co_return;
        }
        m_missionControl.lock = false;
        m_missionControl.lockTime.reset();
        m_console.stamped("🎯", QStringLiteral("调度中心切换锁定已解除"));
    }

    // Drops a state older than 15 seconds, so that the next swipe up opens Mission Control and
    // does not send Escape to whatever is in front.
    if (m_missionControl.isActive && m_missionControl.activatedAt
        && now - *m_missionControl.activatedAt > MissionControlState::kAutoResetMs) {
        m_missionControl.markClosed();
        changed();
        m_console.plain(QStringLiteral("调度中心长时间未活动，自动重置状态"));
    }

    const Centre centre = centreOf(contacts);
    if (!m_threeFingerLastPoints || !m_threeFingerStartTime) {
        m_threeFingerLastPoints = contacts;
        m_threeFingerStartTime = now;
        m_threeFingerTriggered = false;
        m_console.stamped(
            "🎯", QStringLiteral("三指触摸开始: 中心点(%1, %2)").arg(text::real(centre.x), text::real(centre.y)));
        co_return;
    }
    // One swipe per gesture: the fingers must be lifted, or the state reset, before another can
    // fire.
    if (m_threeFingerTriggered) {
        m_console.stamped("🎯", QStringLiteral("三指手势已触发，跳过重复处理"));
        co_return;
    }
    // Spans gestures, so lifting and swiping again at once does not fire twice. Returning here
    // leaves the baseline as it was.
    if (m_lastThreeFingerGestureTime && now - *m_lastThreeFingerGestureTime < kThreeFingerCooldownMs) {
        m_console.stamped("🎯",
                          QStringLiteral("三指手势冷却中，剩余时间: %1ms")
                              .arg(kThreeFingerCooldownMs - (now - *m_lastThreeFingerGestureTime)));
        co_return;
    }
    if (m_threeFingerLastPoints->size() != 3)
        co_return;
    // Fingers that rested too long start over: the next report becomes a new baseline. Exactly at
    // the limit the gesture is still accepted.
    if (now - *m_threeFingerStartTime > kThreeFingerTimeoutMs) {
        m_console.plain(QStringLiteral("三指手势超时，重置状态"));
        resetThreeFingerGestureState();
        co_return;
    }

    const auto [dx, dy] = displayDelta(centreOf(*m_threeFingerLastPoints), centre);
    const ScreenPoint screen = screenCentre(centre);

    // A swipe counts as fired before the plugin is asked: reports keep coming
    // while it works on the pan, and each must find the gesture done.
    auto markFired = [this, now] {
        m_threeFingerTriggered = true;
        m_lastThreeFingerGestureTime = now;
    };
    // A swipe must pass the threshold on one axis and stay below it on the other, so a diagonal
    // fires nothing. Only the upward swipe takes the switch lock; sideways ones are held back by
    // the cooldown.
    if (dy < -kSwipeThreshold && std::abs(dx) < kSwipeThreshold) {
        m_missionControl.lockSwitching(now);
        markFired();
        if (m_missionControl.isActive) {
            m_console.stamped("🎯", QStringLiteral("⬆️ 三指向上轻扫: 退出调度中心 (Mission Control)"));
            co_await closeMissionControl();
        } else {
            m_console.stamped("🎯", QStringLiteral("⬆️ 三指向上轻扫: 打开调度中心 (Mission Control)"));
            co_await openMissionControl();
        }
    } else if (dx < -kSwipeThreshold && std::abs(dy) < kSwipeThreshold) {
        markFired();
        m_console.stamped("🎯", QStringLiteral("⬅️ 三指向左轻扫: 切换到下一个全屏应用程序"));
        co_await threeFingerPan(false, screen, -dx);
    } else if (dx > kSwipeThreshold && std::abs(dy) < kSwipeThreshold) {
        markFired();
        m_console.stamped("🎯", QStringLiteral("➡️ 三指向右轻扫: 切换到上一个全屏应用程序"));
        co_await threeFingerPan(true, screen, dx);
    }
    if (alive.expired())
        co_return;
    // Only the gesture that began this report may move its baseline; after a release the field
    // belongs to the next one.
    if (m_gestures.isCurrent(gesture))
        m_threeFingerLastPoints = contacts;
}

QCoro::Task<void> MultiFingerGestures::threeFingerPan(bool toRight, ScreenPoint at, double amount)
{
    const auto alive = m_life.watch();
    // Twice the finger movement, but never below the minimum: 300 asks for 600 unless the minimum
    // is larger. Start and end share the same y, which keeps the pan level.
    const double length = std::max(2.0 * amount, kThreeFingerPanMinLength);
    const double endX = toRight ? at.x + length : at.x - length;
    const QString way = toRight ? QStringLiteral("右") : QStringLiteral("左");
    m_console.plain(QStringLiteral("三指向") + way + QStringLiteral("轻扫开始: 从") + pair(at.x, at.y)
                    + QStringLiteral("到") + pair(endX, at.y));
    try {
        co_await InputRelay::simulateThreeFingerPan(at.x, at.y, endX, at.y);
        if (alive.expired())
            co_return;
        m_console.plain(toRight ? QStringLiteral("三指向右轻扫执行完成 - 应该切换到上一个全屏应用程序")
                                : QStringLiteral("三指向左轻扫执行完成 - 应该切换到下一个全屏应用程序"));
    } catch (const std::exception& e) {
        if (!alive.expired())
            m_console.plain(QStringLiteral("三指向") + way + QStringLiteral("轻扫执行失败: ") + errorText(e));
    }
}

// Tests and takes the slot in one step, for opening and closing alike. A refused call does not
// move the time, so repeated attempts cannot prolong the interval.
bool MultiFingerGestures::claimKeyboardEvent()
{
    const int64_t now = m_scheduler.nowMs();
    if (m_lastKeyboardEventTime && now - *m_lastKeyboardEventTime < kKeyActionIntervalMs) {
        m_console.plain(QStringLiteral("🎯 键盘事件调用过于频繁，跳过此次调用"));
        return false;
    }
    m_lastKeyboardEventTime = now;
    return true;
}

QCoro::Task<void> MultiFingerGestures::openMissionControl()
{
    if (!claimKeyboardEvent())
        co_return;
    const auto alive = m_life.watch();
    try {
        co_await InputRelay::simulateMissionControlAdvanced();
        if (alive.expired())
            co_return;
        m_console.plain(QStringLiteral("高级系统方法执行完成"));
        // Recorded only after the plugin has finished, so a failed call leaves the state closed
        // and the next swipe up tries to open again. The 15 seconds count from here.
        m_missionControl.open(m_scheduler.nowMs());
        changed();
        m_console.plain(QStringLiteral("调度中心激活状态已设置"));
    } catch (const std::exception& e) {
        if (!alive.expired())
            m_console.plain(QStringLiteral("打开调度中心失败: ") + errorText(e));
    }
}

// Sends Escape and then drops the active state. A call refused by claimKeyboardEvent() returns
// early and leaves that state as it is.
QCoro::Task<void> MultiFingerGestures::closeMissionControl()
{
    if (!claimKeyboardEvent())
        co_return;
    const auto alive = m_life.watch();
    // Remembers the outcome past the catch block, because the state is reset either way and only
    // the messages differ.
    bool sent = false;
    try {
        co_await InputRelay::simulateKeyPress(InputRelay::kEscapeKeyCode, {});
        sent = true;
    } catch (const std::exception& e) {
        if (alive.expired())
            co_return;
        m_console.plain(QStringLiteral("退出调度中心失败: ") + errorText(e));
    }
    if (alive.expired())
        co_return;
    if (sent)
        m_console.plain(QStringLiteral("ESC键已发送，调度中心应该退出"));
    // Also after a failed key press: otherwise the next upward swipe would try to close once more
    // instead of opening.
    m_missionControl.markClosed();
    changed();
    m_console.plain(sent ? QStringLiteral("调度中心状态已重置") : QStringLiteral("调度中心状态已重置（无备用方法）"));
}

// The time of the last swipe stays, as the cooldown must outlast the gesture. No flag shown to the
// owner changes, so nobody is notified.
void MultiFingerGestures::resetThreeFingerGestureState()
{
    m_threeFingerLastPoints.reset();
    m_threeFingerStartTime.reset();
    m_threeFingerTriggered = false;
}

// ---- four and five fingers ----

QCoro::Task<void> MultiFingerGestures::fixedPan(TouchContacts contacts, bool fourFingers)
{
    m_console.plain((fourFingers ? QStringLiteral("🎯 四指触摸: ") : QStringLiteral("🎯 五指触摸: "))
                    + contactList(contacts));
    if (m_fixedPanInFlight) {
        // The plugin is still busy with the last pan: one more would only queue
        // behind it, and every pointer move with it.
        m_console.plain(QStringLiteral("🎯 上一次平移尚未完成，跳过本次平移"));
        co_return;
    }
    const auto alive = m_life.watch();
    const ScreenPoint at = screenCentre(centreOf(contacts));
    // Set before the wait and independent of the gesture serial: the plugin may still be busy
    // after the fingers are lifted, and a new gesture has to respect that.
    m_fixedPanInFlight = true;
    try {
        // The pan has a fixed length from the fingers' centre, whatever distance they moved: four
        // fingers go sideways, five go vertically.
        if (fourFingers)
            co_await InputRelay::simulateFourFingerPan(at.x, at.y, at.x + kFourFingerPanX, at.y);
        else
            co_await InputRelay::simulateFiveFingerPan(at.x, at.y, at.x, at.y + kFiveFingerPanY);
    } catch (...) {
        // Without this, one failed pan would block all later ones. The error still goes on to the
        // caller.
        if (!alive.expired())
            m_fixedPanInFlight = false;
        throw;
    }
    if (!alive.expired())
        m_fixedPanInFlight = false;
}

QCoro::Task<void> MultiFingerGestures::handleFourFingerTouch(TouchContacts contacts)
{
    // Hands back the task of fixedPan() directly; the contacts are copied into it, so nothing here
    // has to outlive the call.
    return fixedPan(contacts, true);
}

QCoro::Task<void> MultiFingerGestures::handleFiveFingerTouch(TouchContacts contacts)
{
    return fixedPan(contacts, false);
}

}  // namespace tavrix
