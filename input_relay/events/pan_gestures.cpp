#include "input_relay/events/pan_gestures.h"

#include "input_relay/events/event_values.h"
#include "input_relay/platform/event_poster.h"
#include "input_relay/plugin_log.h"

namespace tavrix::input_relay {

using platform::EventField;
using platform::EventType;
using platform::InputEvent;

namespace {
enum PanPhase : int64_t { began = 1, changed = 2, ended = 4 };
}

PanGestures::PanGestures(platform::Platform& platform) : m_events(*platform.events), m_sleeper(*platform.sleeper) {}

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
    const double pauseMs = durationSeconds * 1000 / kSegments;
    const double stepX = (end.x() - start.x()) / kSegments;
    const double stepY = (end.y() - start.y()) / kSegments;
    for (int i = 1; i < kSegments; ++i) {
        const QPointF p(start.x() + stepX * i, start.y() + stepY * i);
        m_events.post(panEvent(EventType::otherMouseDragged, p, changed));
        m_sleeper.sleepMs(pauseMs);
    }
    m_events.post(panEvent(EventType::otherMouseUp, end, ended));
}

}  // namespace tavrix::input_relay
