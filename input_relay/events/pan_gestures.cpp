/*
 * Turns a pan into either a sequence of other-button mouse events or a single desktop action,
 * depending on whether the platform supplied desktop actions. Both public methods feed one
 * routine, where an absent finger count stands for two fingers. That routine checks the duration
 * first, then picks the route; the event route sleeps between steps and blocks the caller.
 */
#include "input_relay/events/pan_gestures.h"

#include "input_relay/events/event_values.h"
#include "input_relay/platform/desktop_actions.h"
#include "input_relay/platform/event_poster.h"
#include "input_relay/plugin_log.h"

namespace tavrix::input_relay {

using platform::EventField;
using platform::EventType;
using platform::InputEvent;

namespace {
enum PanPhase : int64_t { began = 1, changed = 2, ended = 4 };
}

// The desktop pointer is borrowed and may be null; that null test selects the route for each pan.
PanGestures::PanGestures(platform::Platform& platform)
    : m_events(*platform.events), m_sleeper(*platform.sleeper), m_desktop(platform.desktop.get())
{
}

void PanGestures::panOnDesktop(QPointF start, QPointF end, std::optional<int> fingers)
{
    // An empty optional also differs from 3, so two-finger pans are refused here as well.
    if (fingers != 3) {
        pluginLog(QStringLiteral(" ⚠️ 此桌面没有%1指平移手势，未发送").arg(fingers.value_or(2)));
        return;
    }
    // Only the horizontal direction counts: from x 100 to 400 selects the previous workspace, and
    // equal x values select the next one.
    const bool toRight = end.x() > start.x();
    m_desktop->perform(toRight ? platform::DesktopAction::previousWorkspace : platform::DesktopAction::nextWorkspace);
}

void PanGestures::simulateTwoFingerPan(QPointF start, QPointF end, double durationSeconds)
{
    pan(start, end, durationSeconds, std::nullopt);
}

void PanGestures::simulateThreeFingerPan(QPointF start, QPointF end, double durationSeconds, int fingers)
{
    pan(start, end, durationSeconds, fingers);
}

void PanGestures::pan(QPointF start, QPointF end, double durationSeconds, std::optional<int> fingers)
{
    pluginLog(QStringLiteral(" 👆 %1指平移 从 %2 到 %3")
                  .arg(fingers.value_or(2))
                  .arg(describePoint(start), describePoint(end)));
    // (A NaN or huge product would make every pause undefined or endless.)
    if (!isUsableDurationMs(durationSeconds * 1000)) {
        pluginLog(QStringLiteral(" ❌ 平移时长无效，已忽略: %1 秒").arg(durationSeconds));
        return;
    }
    // Placed after the duration check, so an unusable duration is refused on this route too,
    // although no pause is made here.
    if (m_desktop) {
        panOnDesktop(start, end, fingers);
        return;
    }
    // Fields in the order click state, button number, pressure (phase).
    auto panEvent = [fingers](EventType type, QPointF at, int64_t phase) {
        InputEvent e = InputEvent::mouse(type, at);
        e.integerFields[EventField::mouseEventClickState] = 1;
        if (fingers)
            e.integerFields[EventField::mouseEventButtonNumber] = *fingers;
        e.integerFields[EventField::mouseEventPressure] = phase;
        return e;
    };
    m_events.post(panEvent(EventType::otherMouseDown, start, began));
    // One second gives 50 ms per step; with 19 pauses the up event follows about 950 ms after the
    // down.
    const double pauseMs = durationSeconds * 1000 / kSegments;
    const double stepX = (end.x() - start.x()) / kSegments;
    const double stepY = (end.y() - start.y()) / kSegments;
    // Stops one short of kSegments because the up event covers the last segment, at the exact end
    // point.
    for (int i = 1; i < kSegments; ++i) {
        const QPointF p(start.x() + stepX * i, start.y() + stepY * i);
        m_events.post(panEvent(EventType::otherMouseDragged, p, changed));
        m_sleeper.sleepMs(pauseMs);
    }
    m_events.post(panEvent(EventType::otherMouseUp, end, ended));
}

}  // namespace tavrix::input_relay
