#pragma once
// Events of the simulated desktop: a pointer that follows posted mouse
// events, and a recorder of every posted event with the sleeper's clock.

#include "input_relay/platform/event_poster.h"
#include "input_relay/platform/platform.h"

#include <vector>

namespace tavrix::platform::sim {

struct RecordedEvent {
    InputEvent event;
    uint64_t timeNs = 0;  // the sleeper's monotonic clock when posted
};

class SimEventPoster : public EventPoster {
public:
    explicit SimEventPoster(const Sleeper& clock, QPointF initialPointer = {});

    bool post(const InputEvent& event) override;
    QPointF currentPointerLocation() override { return m_pointer; }

    const std::vector<RecordedEvent>& events() const { return m_events; }
    void clear() { m_events.clear(); }
    // Moves the pointer as a user would, without posting an event.
    void setPointer(QPointF location) { m_pointer = location; }

private:
    const Sleeper& m_clock;
    QPointF m_pointer;
    std::vector<RecordedEvent> m_events;
};

}  // namespace tavrix::platform::sim
