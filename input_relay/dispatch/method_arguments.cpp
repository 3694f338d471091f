#include "input_relay/dispatch/method_arguments.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace tavrix::input_relay {

const char* argTypeName(ArgType type)
{
    switch (type) {
    case ArgType::number:
        return "number";
    case ArgType::integer:
        return "integer";
    case ArgType::displayId:
        return "displayId";
    case ArgType::keyCode:
        return "keyCode";
    case ArgType::text:
        return "string";
    case ArgType::textList:
        return "string list";
    case ArgType::boolean:
        return "boolean";
    }
    return "?";
}

using engine::EncodableValue;

namespace {
constexpr double kTwoTo63 = 9223372036854775808.0;

std::optional<int64_t> integerInRange(const EncodableValue& value, int64_t min, int64_t max)
{
    const auto v = exactInteger(value);
    if (!v || *v < min || *v > max)
        return std::nullopt;
    return v;
}

std::optional<std::vector<std::string>> stringList(const EncodableValue& value)
{
    const engine::EncodableList* list = value.toList();
    if (!list)
        return std::nullopt;
    std::vector<std::string> out;
    out.reserve(list->size());
    for (const EncodableValue& element : *list) {
        const std::string* s = element.toString();
        if (!s)
            return std::nullopt;
        out.push_back(*s);
    }
    return out;
}
}  // namespace

std::optional<double> exactDouble(const EncodableValue& value)
{
    if (const auto d = value.toDouble())
        return d;
    const auto i = value.toInt();
    if (!i)
        return std::nullopt;
    const double d = static_cast<double>(*i);
    // 2^63 itself is not an int64, so a value that rounded up to it changed.
    if (d >= kTwoTo63 || static_cast<int64_t>(d) != *i)
        return std::nullopt;
    return d;
}

std::optional<int64_t> exactInteger(const EncodableValue& value)
{
    if (const auto i = value.toInt())
        return i;
    const auto d = value.toDouble();
    if (!d || !std::isfinite(*d) || std::trunc(*d) != *d || *d < -kTwoTo63 || *d >= kTwoTo63)
        return std::nullopt;
    return static_cast<int64_t>(*d);
}

std::optional<MethodArguments> MethodArguments::convert(const EncodableValue& arguments, std::span<const ArgRule> rules)
{
    const engine::EncodableMap* map = arguments.toMap();
    if (!map)
        return std::nullopt;
    MethodArguments out;
    out.m_raw = *map;
    for (const ArgRule& rule : rules) {
        const EncodableValue* raw = map->find(rule.key);
        if (!raw || raw->isNull())
            return std::nullopt;
        std::optional<Converted> converted;
        switch (rule.type) {
        case ArgType::number:
            if (auto v = exactDouble(*raw))
                converted = *v;
            break;
        case ArgType::integer:
            if (auto v = exactInteger(*raw))
                converted = *v;
            break;
        case ArgType::displayId:
            if (auto v = integerInRange(*raw, 0, std::numeric_limits<uint32_t>::max()))
                converted = *v;
            break;
        case ArgType::keyCode:
            if (auto v = integerInRange(*raw, 0, std::numeric_limits<uint16_t>::max()))
                converted = *v;
            break;
        case ArgType::text:
            if (const std::string* s = raw->toString())
                converted = *s;
            break;
        case ArgType::textList:
            if (auto v = stringList(*raw))
                converted = std::move(*v);
            break;
        case ArgType::boolean:
            if (auto v = raw->toBool())
                converted = *v;
            break;
        }
        if (!converted)
            return std::nullopt;
        out.m_values.emplace(rule.key, std::move(*converted));
    }
    return out;
}

const MethodArguments::Converted& MethodArguments::at(const std::string& key) const
{
    auto it = m_values.find(key);
    if (it == m_values.end())
        throw std::logic_error("method table entry reads an argument it does not declare: " + key);
    return it->second;
}

double MethodArguments::number(const std::string& key) const
{
    return std::get<double>(at(key));
}
int64_t MethodArguments::integer(const std::string& key) const
{
    return std::get<int64_t>(at(key));
}
uint32_t MethodArguments::displayId() const
{
    return static_cast<uint32_t>(integer("displayId"));
}
uint16_t MethodArguments::keyCode() const
{
    return static_cast<uint16_t>(integer("keyCode"));
}
const std::string& MethodArguments::text(const std::string& key) const
{
    return std::get<std::string>(at(key));
}

const std::vector<std::string>& MethodArguments::textList(const std::string& key) const
{
    return std::get<std::vector<std::string>>(at(key));
}

QPointF MethodArguments::point(const std::string& xKey, const std::string& yKey) const
{
    return {number(xKey), number(yKey)};
}

std::optional<double> MethodArguments::refreshRate() const
{
    const EncodableValue* raw = m_raw.find(kRefreshRate.key);
    return raw ? exactDouble(*raw) : std::nullopt;
}

bool MethodArguments::preferHiDPI() const
{
    const EncodableValue* raw = m_raw.find(kPreferHiDPI.key);
    const auto b = raw ? raw->toBool() : std::nullopt;
    return b.value_or(true);
}

}  // namespace tavrix::input_relay
