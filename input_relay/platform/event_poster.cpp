/*
 * Builds input events by value, each factory setting just the members its kind of event needs and
 * leaving the others at InputEvent's defaults, and looks up optional fields by key.
 */
#include "input_relay/platform/event_poster.h"

namespace tavrix::platform {

InputEvent InputEvent::mouse(EventType type, QPointF location, MouseButton button, EventSource source)
{
    InputEvent e;
    e.type = type;
    e.location = location;
    e.button = button;
    e.source = source;
    return e;
}

InputEvent InputEvent::key(uint16_t keyCode, bool down, EventSource source)
{
    InputEvent e;
    e.type = down ? EventType::keyDown : EventType::keyUp;
    e.keyCode = keyCode;
    e.source = source;
    return e;
}

InputEvent InputEvent::scroll(ScrollUnit unit, int wheelCount, int32_t wheel1, int32_t wheel2)
{
    InputEvent e;
    e.type = EventType::scrollWheel;
    e.scrollUnit = unit;
    e.wheelCount = wheelCount;
    e.wheel1 = wheel1;
    e.wheel2 = wheel2;
    return e;
}

// Looks only among the integer fields; a value stored as a double is not converted. A missing
// field gives nullopt, which keeps it distinct from a stored 0.
std::optional<int64_t> InputEvent::integerField(EventField field) const
{
    auto it = integerFields.find(field);
    return it == integerFields.end() ? std::nullopt : std::optional<int64_t>(it->second);
}

std::optional<double> InputEvent::doubleField(EventField field) const
{
    auto it = doubleFields.find(field);
    return it == doubleFields.end() ? std::nullopt : std::optional<double>(it->second);
}

}  // namespace tavrix::platform
