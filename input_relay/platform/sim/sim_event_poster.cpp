#include "input_relay/platform/sim/sim_event_poster.h"

namespace tavrix::platform::sim {

namespace {
// Mouse button and motion events move the pointer to their location; wheel
// and key events leave it where it is.
bool movesPointer(EventType type)
{
    switch (type) {
    case EventType::leftMouseDown:
    case EventType::leftMouseUp:
    case EventType::rightMouseDown:
    case EventType::rightMouseUp:
    case EventType::mouseMoved:
    case EventType::leftMouseDragged:
    case EventType::otherMouseDown:
    case EventType::otherMouseUp:
    case EventType::otherMouseDragged:
        return true;
    default:
        return false;
    }
}
}  // namespace

SimEventPoster::SimEventPoster(const Sleeper& clock, QPointF initialPointer) : m_clock(clock), m_pointer(initialPointer)
{
}

bool SimEventPoster::post(const InputEvent& event)
{
    m_events.push_back({event, m_clock.monotonicNs()});
    if (movesPointer(event.type))
        m_pointer = event.location;
    return true;
}

}  // namespace tavrix::platform::sim
