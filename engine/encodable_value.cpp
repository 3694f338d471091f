#include "engine/encodable_value.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace tavrix::engine {

EncodableMap::EncodableMap(std::initializer_list<Entry> entries)
{
    m_entries.reserve(entries.size());
    for (const auto& [key, value] : entries)
        set(key, value);
}

void EncodableMap::set(const std::string& key, EncodableValue value)
{
    if (EncodableValue* existing = find(key))
        *existing = std::move(value);
    else
        m_entries.emplace_back(key, std::move(value));
}

const EncodableValue* EncodableMap::find(const std::string& key) const
{
    for (const auto& entry : m_entries) {
        if (entry.first == key)
            return &entry.second;
    }
    return nullptr;
}

EncodableValue* EncodableMap::find(const std::string& key)
{
    return const_cast<EncodableValue*>(std::as_const(*this).find(key));
}

bool EncodableMap::remove(const std::string& key)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->first == key) {
            m_entries.erase(it);
            return true;
        }
    }
    return false;
}

std::optional<EncodableMap> EncodableMap::fromDistinctEntries(std::vector<Entry> entries)
{
    std::unordered_set<std::string_view> seen;
    seen.reserve(entries.size());
    for (const auto& entry : entries) {
        if (!seen.insert(entry.first).second)
            return std::nullopt;
    }
    EncodableMap map;
    map.m_entries = std::move(entries);
    return map;
}

bool EncodableMap::operator==(const EncodableMap& other) const
{
    if (size() != other.size())
        return false;
    // Keys are distinct on both sides, so a matching value for every key of
    // this map means the maps hold the same entries.
    std::unordered_map<std::string_view, const EncodableValue*> theirs;
    theirs.reserve(other.size());
    for (const auto& [key, value] : other.m_entries)
        theirs.emplace(key, &value);
    for (const auto& [key, value] : m_entries) {
        auto it = theirs.find(key);
        if (it == theirs.end() || !(*it->second == value))
            return false;
    }
    return true;
}

bool EncodableValue::isInt() const
{
    return std::holds_alternative<int32_t>(*this) || std::holds_alternative<int64_t>(*this);
}

std::optional<bool> EncodableValue::toBool() const
{
    if (const auto* b = std::get_if<bool>(this))
        return *b;
    return std::nullopt;
}

std::optional<int64_t> EncodableValue::toInt() const
{
    if (const auto* i = std::get_if<int32_t>(this))
        return *i;
    if (const auto* i = std::get_if<int64_t>(this))
        return *i;
    return std::nullopt;
}

std::optional<double> EncodableValue::toDouble() const
{
    if (const auto* d = std::get_if<double>(this))
        return *d;
    return std::nullopt;
}

const std::string* EncodableValue::toString() const
{
    return std::get_if<std::string>(this);
}

const EncodableList* EncodableValue::toList() const
{
    return std::get_if<EncodableList>(this);
}

const EncodableMap* EncodableValue::toMap() const
{
    return std::get_if<EncodableMap>(this);
}

bool operator==(const EncodableValue& a, const EncodableValue& b)
{
    if (a.isInt() && b.isInt())
        return *a.toInt() == *b.toInt();
    return a.variant() == b.variant();
}

namespace {

void appendQuoted(std::string& out, const std::string& text)
{
    out += '"';
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                static const char* hex = "0123456789abcdef";
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

// Shortest text that reads back as the same double; always shows it is a
// double ("1.0", not "1").
void appendDouble(std::string& out, double d)
{
    if (std::isnan(d)) {
        out += "NaN";
        return;
    }
    if (std::isinf(d)) {
        out += d > 0 ? "Infinity" : "-Infinity";
        return;
    }
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
    std::string_view text(buffer, end - buffer);
    out += text;
    if (text.find_first_of(".e") == std::string_view::npos)
        out += ".0";
}

void appendValue(std::string& out, const EncodableValue& value, JsonStyle style);

template <typename Range, typename AppendOne>
void appendSequence(std::string& out, const Range& items, JsonStyle style, AppendOne appendOne)
{
    out += '[';
    bool first = true;
    for (const auto& item : items) {
        if (!first)
            out += style == JsonStyle::Compact ? "," : ", ";
        first = false;
        appendOne(item);
    }
    out += ']';
}

void appendValue(std::string& out, const EncodableValue& value, JsonStyle style)
{
    std::visit(
        [&out, style](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                out += "null";
            } else if constexpr (std::is_same_v<T, bool>) {
                out += v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
                out += std::to_string(v);
            } else if constexpr (std::is_same_v<T, double>) {
                appendDouble(out, v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                appendQuoted(out, v);
            } else if constexpr (std::is_same_v<T, std::vector<double>>) {
                appendSequence(out, v, style, [&out](double d) { appendDouble(out, d); });
            } else if constexpr (std::is_same_v<T, EncodableList>) {
                appendSequence(out, v, style,
                               [&out, style](const EncodableValue& item) { appendValue(out, item, style); });
            } else if constexpr (std::is_same_v<T, EncodableMap>) {
                out += '{';
                bool first = true;
                for (const auto& [key, item] : v) {
                    if (!first)
                        out += style == JsonStyle::Compact ? "," : ", ";
                    first = false;
                    appendQuoted(out, key);
                    out += style == JsonStyle::Compact ? ":" : ": ";
                    appendValue(out, item, style);
                }
                out += '}';
            } else {
                // byte, int32 and int64 lists
                appendSequence(out, v, style, [&out](auto n) { out += std::to_string(n); });
            }
        },
        value.variant());
}

}  // namespace

std::string toJsonText(const EncodableValue& value, JsonStyle style)
{
    std::string out;
    appendValue(out, value, style);
    return out;
}

std::string toDebugString(const EncodableValue& value)
{
    return toJsonText(value, JsonStyle::Readable);
}

}  // namespace tavrix::engine
