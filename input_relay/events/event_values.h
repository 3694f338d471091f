#pragma once
// Conversions shared by the event operations.

#include <QPointF>
#include <QString>

#include <cstdint>
#include <optional>

namespace tavrix::input_relay {

// `value` truncated toward zero into a signed 32-bit integer; nullopt when it
// is not finite or does not fit.
std::optional<int32_t> truncateToInt32(double value);

// The longest a drag or pan may take: beyond it the plugin's thread would be
// held for no gesture anyone makes.
inline constexpr double kMaxGestureDurationMs = 60000.0;

// True for a finite duration up to kMaxGestureDurationMs (a negative one
// means no pauses); anything else is refused before an event is posted or a
// pause computed.
bool isUsableDurationMs(double ms);

// "(x, y)" for log lines.
QString describePoint(QPointF p);

}  // namespace tavrix::input_relay
