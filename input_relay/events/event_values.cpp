/*
 * Checks and formats numbers for event code, refusing non-finite values before they are used.
 */
#include "input_relay/events/event_values.h"

#include <cmath>
#include <limits>

namespace tavrix::input_relay {

std::optional<int32_t> truncateToInt32(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double t = std::trunc(value);
    // Truncation has already happened, so 2147483647.9 still fits as 2147483647, while
    // 2147483648.0 is refused.
    if (t < static_cast<double>(std::numeric_limits<int32_t>::min())
        || t > static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return static_cast<int32_t>(t);
}

bool isUsableDurationMs(double ms)
{
    // The finite test is what refuses negative infinity, which would pass the upper bound.
    return std::isfinite(ms) && ms <= kMaxGestureDurationMs;
}

QString describePoint(QPointF p)
{
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

}  // namespace tavrix::input_relay
