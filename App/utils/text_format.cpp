#include "App/utils/text_format.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace tavrix::text {

QString real(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view digits(buffer, result.ptr - buffer);
    QString text = QString::fromLatin1(digits.data(), qsizetype(digits.size()));
    if (digits.find_first_of(".e") == std::string_view::npos)
        text += ".0";
    return text;
}

QString hexOrNull(const std::optional<int64_t>& value)
{
    if (!value)
        return "null";
    // The magnitude in unsigned arithmetic: negating -2^63 as a signed value overflows.
    const uint64_t magnitude = *value < 0 ? uint64_t(0) - uint64_t(*value) : uint64_t(*value);
    const QString digits = QString::number(magnitude, 16).rightJustified(2, '0');
    return *value < 0 ? "-" + digits : digits;
}

QString errorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

}  // namespace tavrix::text
