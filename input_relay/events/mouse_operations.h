#pragma once
// Pointer requests turned into mouse events: moves, clicks, double clicks,
// press and release, live drag steps, interpolated drags, wheel scrolls and
// the Command-modified wheel zoom. Pauses block the calling thread through
// the platform's sleeper.

#include "engine/encodable_value.h"
#include "input_relay/platform/event_poster.h"
#include "input_relay/platform/platform.h"

#include <QPointF>

#include <cstdint>

namespace tavrix::input_relay {

class MouseOperations {
public:
    explicit MouseOperations(platform::Platform& platform);

    void moveMouse(QPointF to);
    void click(QPointF at);
    void mouseDown(QPointF at);
    void mouseUp(QPointF at);
    void mouseDrag(QPointF to);
    engine::EncodableMap getCurrentMousePosition();  // "x", "y"
    void clickAtCurrentPosition();
    void doubleClickAtCurrentPosition();
    void doubleClick(QPointF at);
    void drag(QPointF start, QPointF end, int64_t durationMs);
    void scrollWheel(QPointF at, double deltaX, double deltaY);
    void scrollWheelAtCurrentPosition(double deltaX, double deltaY);
    void simulateZoom(QPointF at, double magnification);
    void rightClick(QPointF at);
    void rightClickAtCurrentPosition();

    // A pointer move is logged only after a gap longer than this.
    static constexpr uint64_t kMoveLogGapNs = 16'000'000;

private:
    void smoothScrollWheel(QPointF at, double deltaX, double deltaY);
    void leftClickPair(QPointF at);
    void rightClickPair(QPointF at);

    platform::EventPoster& m_events;
    platform::Sleeper& m_sleeper;
    uint64_t m_lastMoveTime;
};

}  // namespace tavrix::input_relay
