#pragma once
// Multi-finger pans expressed as other-button mouse sequences: a down at the
// start, 19 dragged steps and an up at the end, each carrying the pan phase
// and, for three to five fingers, the finger count. Where the platform has
// desktop actions (X11) no such sequence exists: a three-finger swipe becomes
// the desktop's workspace shortcut, any other pan is refused at once, with
// nothing posted and no pause.

#include "input_relay/platform/platform.h"

#include <QPointF>

#include <optional>

namespace tavrix::input_relay {

class PanGestures {
public:
    explicit PanGestures(platform::Platform& platform);

    void simulateTwoFingerPan(QPointF start, QPointF end, double durationSeconds);
    // Three, four and five fingers share this; `fingers` travels in the
    // button-number field.
    void simulateThreeFingerPan(QPointF start, QPointF end, double durationSeconds, int fingers);

    static constexpr int kSegments = 20;

private:
    void pan(QPointF start, QPointF end, double durationSeconds, std::optional<int> fingers);

    void panOnDesktop(QPointF start, QPointF end, std::optional<int> fingers);

    platform::EventPoster& m_events;
    platform::Sleeper& m_sleeper;
    platform::DesktopActions* m_desktop;
};

}  // namespace tavrix::input_relay
