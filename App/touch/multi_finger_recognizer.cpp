#include "App/touch/multi_finger_recognizer.h"

#include "App/touch/display_tracker.h"
#include "App/touch/gesture_texts.h"
#include "App/touch/touch_gesture_recognizer.h"
#include "App/utils/text_format.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace tavrix {

namespace {

using gesture_text::oneDecimal;
using gesture_text::pair;

QString contactList(const TouchContacts& contacts)
{
    QStringList parts;
    for (const TouchPoint& p : contacts)
        parts << QStringLiteral("(%1, %2)").arg(p.x).arg(p.y);
    return parts.join(QStringLiteral(", "));
}

// The way a movement goes when one axis is beyond the threshold and the
// other one below it; none for small or diagonal movements.
std::optional<SwipeDirection> swipeOf(const TouchDelta& delta, double threshold)
{
    if (std::abs(delta.dx) < threshold) {
        if (delta.dy < -threshold)
            return SwipeDirection::up;
        if (delta.dy > threshold)
            return SwipeDirection::down;
    }
    if (std::abs(delta.dy) < threshold) {
        if (delta.dx < -threshold)
            return SwipeDirection::left;
        if (delta.dx > threshold)
            return SwipeDirection::right;
    }
    return std::nullopt;
}

}  // namespace

MultiFingerRecognizer::MultiFingerRecognizer(Scheduler& scheduler, const DisplayTracker& tracker,
                                             MissionControlState& missionControl, std::function<void()> onStateChanged)
    : m_scheduler(scheduler),
      m_console(scheduler),
      m_tracker(tracker),
      m_missionControl(missionControl),
      m_onStateChanged(std::move(onStateChanged))
{
}

void MultiFingerRecognizer::setSettings(const GestureSettings& settings)
{
    m_settings = settings;
    m_settings.scrollSpeed = std::clamp(settings.scrollSpeed, GestureSettings::kMinFactor, GestureSettings::kMaxFactor);
    m_settings.pinchSensitivity =
        std::clamp(settings.pinchSensitivity, GestureSettings::kMinFactor, GestureSettings::kMaxFactor);
    if (!m_settings.twoFingerTap)
        dropTapCandidate();
    if (!m_settings.threeFingerSwipes)
        resetThreeFingerGestureState();
}

void MultiFingerRecognizer::changed() const
{
    if (m_onStateChanged)
        m_onStateChanged();
}

MultiFingerRecognizer::Centre MultiFingerRecognizer::centreOf(const TouchContacts& contacts)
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

ScreenPoint MultiFingerRecognizer::screenCentre(const Centre& centre) const
{
    return m_tracker.convert(int(centre.x), int(centre.y));
}

TouchDelta MultiFingerRecognizer::displayDelta(const Centre& previous, const Centre& current) const
{
    return m_tracker.convertDelta(current.x - previous.x, current.y - previous.y);
}

GestureActions MultiFingerRecognizer::process(const TouchContacts& contacts)
{
    switch (contacts.size()) {
    case 0:
    case 1:
        return {};
    case 2:
        return twoFingers(contacts);
    case 3:
        return m_settings.threeFingerSwipes ? threeFingers(contacts) : GestureActions{};
    case 4:
    case 5:
        return m_settings.fourFiveFingerPans ? fixedPan(contacts) : GestureActions{};
    default:
        m_console.plain(QStringLiteral("🎯 不支持的触摸点数量: %1").arg(contacts.size()));
        return {};
    }
}

void MultiFingerRecognizer::endGesture()
{
    resetTwoFingerGestureState();
    resetThreeFingerGestureState();
}

// ---- two fingers ----

GestureActions MultiFingerRecognizer::twoFingers(const TouchContacts& contacts)
{
    const int64_t now = m_scheduler.nowMs();
    const Centre centre = centreOf(contacts);
    const ScreenPoint screen = screenCentre(centre);
    const double distance = TouchGestureRecognizer::calculateDistance(contacts[0], contacts[1]);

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
        return {};
    }

    const TouchDelta delta = displayDelta(centreOf(*m_twoFingerLastPoints), centre);
    const auto [dx, dy] = delta;
    const double change = distance - m_twoFingerStartDistance.value_or(distance);
    m_twoFingerLastPoints = contacts;

    if (std::abs(dx) > kTwoFingerMovedThreshold || std::abs(dy) > kTwoFingerMovedThreshold) {
        m_twoFingerMoved = true;
        dropTapCandidate();
        m_console.plain(QStringLiteral("检测到滑动行为(%1, %2)，禁用双指点击").arg(text::real(dx), text::real(dy)));
    }

    // Fingers spread or pinched that far are no tap, whether they zoom or not.
    if (std::abs(change) > kZoomThreshold) {
        m_twoFingerMoved = true;
        dropTapCandidate();
    }

    // A scroll or zoom fired: the touch is no tap any more.
    auto fired = [this] {
        m_twoFingerMoved = true;
        dropTapCandidate();
        changed();
    };

    const bool mayScroll = m_settings.twoFingerScroll && !m_isTwoFingerZooming;
    GestureActions actions;
    if (m_settings.pinchZoom && std::abs(change) > kZoomThreshold && !m_isTwoFingerSwiping) {
        m_isTwoFingerZooming = true;
        fired();
        actions.push_back(zoom(change > 0, screen, std::abs(change)));
    } else if (const auto swipe = mayScroll ? swipeOf(delta, kScrollThreshold) : std::nullopt) {
        m_isTwoFingerSwiping = true;
        fired();
        const SwipeDirection direction = swipe.value();
        const bool vertical = direction == SwipeDirection::up || direction == SwipeDirection::down;
        if (auto action = scroll(direction, screen, std::abs(vertical ? dy : dx)))
            actions.push_back(*action);
    } else if (m_settings.twoFingerTap && now - *m_twoFingerStartTime < kTapWindowMs && std::abs(dx) < kTapMaxDelta
               && std::abs(dy) < kTapMaxDelta && !m_isTwoFingerSwiping && !m_isTwoFingerZooming && !m_twoFingerMoved) {
        m_twoFingerTapPending = true;
        m_twoFingerTapCenter = screen;
        m_console.stamped("🎯",
                          QStringLiteral("👆 双指点击候选: 触摸中心(%1, %2) → 等待抬起后触发")
                              .arg(text::real(centre.x), text::real(centre.y)));
    }
    return actions;
}

std::optional<GestureAction> MultiFingerRecognizer::scroll(SwipeDirection direction, ScreenPoint at, double amount)
{
    m_console.stamped("🎯", QStringLiteral("执行双指") + gesture_text::swipeName(direction) + QStringLiteral("手势"));
    const int64_t now = m_scheduler.nowMs();
    if (m_lastScrollTime && now - *m_lastScrollTime < kScrollIntervalMs) {
        // Dropped by the throttle: nothing waits, the summary follows at once.
        m_console.stamped("🎯", gesture_text::scrollSummary(direction, amount));
        return std::nullopt;
    }
    m_lastScrollTime = now;

    const double distance = kScrollFactor * m_settings.scrollSpeed * amount;
    // The wheel turns against the fingers (fingers up, wheel up: the content
    // moves down) unless natural scrolling makes the content follow them.
    const double wheel = m_settings.naturalScroll ? -distance : distance;
    ScrollAction action{direction, 0.0, 0.0, at, distance, amount};
    switch (direction) {
    case SwipeDirection::right:
        action.deltaX = wheel;
        break;
    case SwipeDirection::left:
        action.deltaX = -wheel;
        break;
    case SwipeDirection::down:
        action.deltaY = -wheel;
        break;
    case SwipeDirection::up:
        action.deltaY = wheel;
        break;
    }
    return action;
}

ZoomAction MultiFingerRecognizer::zoom(bool in, ScreenPoint at, double amount) const
{
    const double factor = kZoomFactor * m_settings.pinchSensitivity;
    return ZoomAction{in, (in ? factor : -factor) * amount, at, amount};
}

void MultiFingerRecognizer::dropTapCandidate()
{
    m_twoFingerTapPending = false;
    m_twoFingerTapCenter.reset();
}

bool MultiFingerRecognizer::canTriggerTwoFingerTap() const
{
    if (!m_lastTwoFingerTapTime)
        return true;
    const int64_t elapsed = m_scheduler.nowMs() - *m_lastTwoFingerTapTime;
    if (elapsed >= kTapCooldownMs)
        return true;
    m_console.plain(QStringLiteral("🎯 双指轻点冷却中，距离上次: %1ms").arg(elapsed));
    return false;
}

GestureActions MultiFingerRecognizer::lift()
{
    GestureActions actions;
    if (m_twoFingerTapPending && m_twoFingerTapCenter && canTriggerTwoFingerTap()) {
        if (m_twoFingerMoved || m_isTwoFingerSwiping || m_isTwoFingerZooming) {
            m_console.stamped("🎯", QStringLiteral("双指抬起但检测到滑动或其他手势，取消点击"));
        } else {
            const ScreenPoint at = *m_twoFingerTapCenter;
            m_console.stamped("🎯", QStringLiteral("双指抬起后触发点击: 坐标") + pair(at.x, at.y));
            m_lastTwoFingerTapTime = m_scheduler.nowMs();
            actions.push_back(RightClickAction{at});
        }
    } else if (m_twoFingerTapPending) {
        m_console.stamped("🎯", QStringLiteral("双指抬起但不满足点击条件，取消点击"));
    }
    endGesture();
    return actions;
}

void MultiFingerRecognizer::resetTwoFingerGestureState()
{
    const bool flagsWereSet = m_isTwoFingerSwiping || m_isTwoFingerZooming;
    m_twoFingerLastPoints.reset();
    m_twoFingerStartTime.reset();
    m_twoFingerStartDistance.reset();
    m_isTwoFingerSwiping = false;
    m_isTwoFingerZooming = false;
    m_twoFingerMoved = false;
    dropTapCandidate();
    m_lastScrollTime.reset();
    if (flagsWereSet)
        changed();
}

// ---- three fingers ----

bool MultiFingerRecognizer::threeFingersLocked(int64_t now)
{
    if (!m_missionControl.lock || !m_missionControl.lockTime)
        return false;
    const int64_t locked = now - *m_missionControl.lockTime;
    if (locked < MissionControlState::kSwitchLockMs) {
        m_console.stamped("🎯", QStringLiteral("调度中心切换锁定中(%1 ms)，禁用三指手势").arg(locked));
        return true;
    }
    m_missionControl.lock = false;
    m_missionControl.lockTime.reset();
    m_console.stamped("🎯", QStringLiteral("调度中心切换锁定已解除"));
    return false;
}

GestureActions MultiFingerRecognizer::threeFingers(const TouchContacts& contacts)
{
    const int64_t now = m_scheduler.nowMs();
    if (threeFingersLocked(now))
        return {};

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
        m_threeFingerStartCentre = centre;
        m_threeFingerTriggered = false;
        m_console.stamped(
            "🎯", QStringLiteral("三指触摸开始: 中心点(%1, %2)").arg(text::real(centre.x), text::real(centre.y)));
        return {};
    }
    if (m_threeFingerTriggered) {
        m_console.stamped("🎯", QStringLiteral("三指手势已触发，跳过重复处理"));
        return {};
    }
    if (m_lastThreeFingerGestureTime && now - *m_lastThreeFingerGestureTime < kThreeFingerCooldownMs) {
        m_console.stamped("🎯",
                          QStringLiteral("三指手势冷却中，剩余时间: %1ms")
                              .arg(kThreeFingerCooldownMs - (now - *m_lastThreeFingerGestureTime)));
        return {};
    }
    if (m_threeFingerLastPoints->size() != 3)
        return {};
    if (now - *m_threeFingerStartTime > kThreeFingerTimeoutMs) {
        m_console.plain(QStringLiteral("三指手势超时，重置状态"));
        resetThreeFingerGestureState();
        return {};
    }

    // Per report: a quick flick between two reports. By distance: the way
    // travelled since the fingers landed, so a slow swipe counts too.
    const bool byDistance = m_settings.swipeMode == SwipeMode::distance;
    const TouchDelta delta =
        displayDelta(byDistance ? m_threeFingerStartCentre : centreOf(*m_threeFingerLastPoints), centre);
    const std::optional<SwipeDirection> swipe = swipeOf(delta, byDistance ? kSwipeDistance : kSwipeThreshold);
    const ScreenPoint screen = screenCentre(centre);
    m_threeFingerLastPoints = contacts;
    if (!swipe || *swipe == SwipeDirection::down)
        return {};  // there is no three-finger swipe down

    // A swipe counts as fired as soon as it is decided: reports keep coming
    // while the plugin works on it, and each must find the gesture done.
    m_threeFingerTriggered = true;
    m_lastThreeFingerGestureTime = now;
    GestureActions actions;
    if (*swipe == SwipeDirection::up) {
        m_missionControl.lockSwitching(now);
        const bool open = !m_missionControl.isActive;
        m_console.stamped("🎯",
                          open ? QStringLiteral("⬆️ 三指向上轻扫: 打开调度中心 (Mission Control)")
                               : QStringLiteral("⬆️ 三指向上轻扫: 退出调度中心 (Mission Control)"));
        if (claimKeyboardEvent())
            actions.push_back(MissionControlAction{open});
        return actions;
    }
    const bool toRight = *swipe == SwipeDirection::right;
    m_console.stamped("🎯",
                      toRight ? QStringLiteral("➡️ 三指向右轻扫: 切换到上一个全屏应用程序")
                              : QStringLiteral("⬅️ 三指向左轻扫: 切换到下一个全屏应用程序"));
    const double length = std::max(2.0 * std::abs(delta.dx), kThreeFingerPanMinLength);
    actions.push_back(ThreeFingerPanAction{toRight, screen, toRight ? screen.x + length : screen.x - length});
    return actions;
}

bool MultiFingerRecognizer::claimKeyboardEvent()
{
    const int64_t now = m_scheduler.nowMs();
    if (m_lastKeyboardEventTime && now - *m_lastKeyboardEventTime < kKeyActionIntervalMs) {
        m_console.plain(QStringLiteral("🎯 键盘事件调用过于频繁，跳过此次调用"));
        return false;
    }
    m_lastKeyboardEventTime = now;
    return true;
}

void MultiFingerRecognizer::resetThreeFingerGestureState()
{
    m_threeFingerLastPoints.reset();
    m_threeFingerStartTime.reset();
    m_threeFingerTriggered = false;
}

// ---- four and five fingers ----

GestureActions MultiFingerRecognizer::fixedPan(const TouchContacts& contacts)
{
    const bool fourFingers = contacts.size() == 4;
    m_console.plain((fourFingers ? QStringLiteral("🎯 四指触摸: ") : QStringLiteral("🎯 五指触摸: "))
                    + contactList(contacts));
    const ScreenPoint from = screenCentre(centreOf(contacts));
    const ScreenPoint to =
        fourFingers ? ScreenPoint{from.x + kFourFingerPanX, from.y} : ScreenPoint{from.x, from.y + kFiveFingerPanY};
    return {FixedPanAction{fourFingers, from, to}};
}

}  // namespace tavrix
