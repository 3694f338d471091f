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

// "(x, y)" for log lines.
QString describePoint(QPointF p);

}  // namespace tavrix::input_relay
