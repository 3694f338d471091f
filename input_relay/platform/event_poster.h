#pragma once
// Synthesized input events, modelled on what the plugin's operations build:
// a type, a location in the plugin's global space (origin at the main
// display's top-left, y down, points), a button, numeric fields, optional
// flags, and for wheels a unit and up to three line deltas. Backends post
// them in order: `sim` records them, `x11` turns them into XTest input.

#include <QPointF>

#include <cstdint>
#include <map>
#include <optional>

namespace tavrix::platform {

// Values match the CoreGraphics event types the operations are written for.
enum class EventType {
    leftMouseDown = 1,
    leftMouseUp = 2,
    rightMouseDown = 3,
    rightMouseUp = 4,
    mouseMoved = 5,
    leftMouseDragged = 6,
    keyDown = 10,
    keyUp = 11,
    flagsChanged = 12,
    scrollWheel = 22,
    otherMouseDown = 25,
    otherMouseUp = 26,
    otherMouseDragged = 27,
};

enum class MouseButton { left = 0, right = 1, center = 2 };

// Integer and double fields an event can carry.
enum class EventField {
    mouseEventClickState = 1,
    mouseEventPressure = 2,      // pans: phase 1 begin, 2 move, 4 end
    mouseEventButtonNumber = 3,  // pans: finger count for three to five fingers
    scrollWheelEventIsContinuous = 88,
    scrollWheelEventFixedPtDeltaAxis1 = 93,
    scrollWheelEventFixedPtDeltaAxis2 = 94,
    scrollWheelEventScrollPhase = 99,
};

// Modifier flag masks.
namespace EventFlags {
inline constexpr uint64_t shift = 0x20000;
inline constexpr uint64_t control = 0x40000;
inline constexpr uint64_t alternate = 0x80000;
inline constexpr uint64_t command = 0x100000;
inline constexpr uint64_t secondaryFn = 0x800000;
}  // namespace EventFlags

// Which event source an event came from: none, the two persistent sources of
// pointer moves and drag steps, or a source created for one operation.
enum class EventSource { none, pointerMoves, dragSteps, hidSystemState };

enum class ScrollUnit { pixel = 0, line = 1 };

struct InputEvent {
    EventType type = EventType::mouseMoved;
    EventSource source = EventSource::none;
    QPointF location;
    MouseButton button = MouseButton::left;
    uint16_t keyCode = 0;           // key events: virtual key code
    std::optional<uint64_t> flags;  // replaces the whole flag word when set
    ScrollUnit scrollUnit = ScrollUnit::line;
    int wheelCount = 0;  // scroll events: 1..3
    int32_t wheel1 = 0;  // vertical line delta
    int32_t wheel2 = 0;  // horizontal line delta
    std::map<EventField, int64_t> integerFields;
    std::map<EventField, double> doubleFields;

    static InputEvent mouse(EventType type, QPointF location, MouseButton button = MouseButton::left,
                            EventSource source = EventSource::none);
    static InputEvent key(uint16_t keyCode, bool down, EventSource source = EventSource::none);
    static InputEvent scroll(ScrollUnit unit, int wheelCount, int32_t wheel1, int32_t wheel2 = 0);

    std::optional<int64_t> integerField(EventField field) const;
    std::optional<double> doubleField(EventField field) const;
};

class EventPoster {
public:
    virtual ~EventPoster() = default;
    // Posts one event; false when the backend could not deliver it.
    virtual bool post(const InputEvent& event) = 0;
    // The pointer position in the same space events are posted in.
    virtual QPointF currentPointerLocation() = 0;
};

}  // namespace tavrix::platform
