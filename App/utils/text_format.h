#pragma once
// Number texts used by the records' log forms.

#include <QString>

#include <cstdint>
#include <exception>
#include <optional>

namespace tavrix::text {

// Shortest text that reads back as the same double, always with a fractional
// part or exponent: 1920.0, 1920.5, 1e+21, NaN, Infinity.
QString real(double value);
// Lower-case hexadecimal, at least two digits: 05, 1ee4; "null" when absent.
QString hexOrNull(const std::optional<int64_t>& value);

// An exception's message, as the console and log lines print it.
QString errorText(const std::exception& e);

}  // namespace tavrix::text
