#pragma once
// Values that cross a method channel: null, bool, int32, int64, double,
// string, byte/int/double lists, lists and string-keyed maps. Maps keep
// insertion order so that what a caller builds is what goes on the wire.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tavrix::engine {

class EncodableValue;
using EncodableList = std::vector<EncodableValue>;

class EncodableMap {
public:
    using Entry = std::pair<std::string, EncodableValue>;

    EncodableMap() = default;
    EncodableMap(std::initializer_list<Entry> entries);

    // Inserts or replaces; a replaced key keeps its position.
    void set(const std::string& key, EncodableValue value);
    const EncodableValue* find(const std::string& key) const;
    EncodableValue* find(const std::string& key);
    bool contains(const std::string& key) const { return find(key) != nullptr; }
    bool remove(const std::string& key);

    // Builds a map from entries whose keys must all differ; nullopt when a
    // key repeats. Linear time, for decoding large maps.
    static std::optional<EncodableMap> fromDistinctEntries(std::vector<Entry> entries);

    // Defined below EncodableValue: some compilers need it complete here.
    size_t size() const;
    bool empty() const;
    void reserve(size_t n);
    auto begin() const;
    auto end() const;

    // Order-insensitive equality: the order of map keys carries no meaning.
    bool operator==(const EncodableMap& other) const;

private:
    std::vector<Entry> m_entries;
};

using EncodableVariant =
    std::variant<std::monostate, bool, int32_t, int64_t, double, std::string, std::vector<uint8_t>,
                 std::vector<int32_t>, std::vector<int64_t>, std::vector<double>, EncodableList, EncodableMap>;

class EncodableValue : public EncodableVariant {
public:
    using EncodableVariant::EncodableVariant;
    EncodableValue() = default;
    // Without these a string literal would turn into a bool.
    EncodableValue(const char* s) : EncodableVariant(std::string(s)) { }

    bool isNull() const { return std::holds_alternative<std::monostate>(*this); }
    bool isBool() const { return std::holds_alternative<bool>(*this); }
    // int32 or int64
    bool isInt() const;
    bool isDouble() const { return std::holds_alternative<double>(*this); }
    bool isString() const { return std::holds_alternative<std::string>(*this); }
    bool isList() const { return std::holds_alternative<EncodableList>(*this); }
    bool isMap() const { return std::holds_alternative<EncodableMap>(*this); }

    // Typed views; nullopt / nullptr when the value is of another kind.
    std::optional<bool> toBool() const;
    std::optional<int64_t> toInt() const;    // int32 or int64 only
    std::optional<double> toDouble() const;  // double only
    const std::string* toString() const;
    const EncodableList* toList() const;
    const EncodableMap* toMap() const;

    const EncodableVariant& variant() const { return *this; }
};

inline size_t EncodableMap::size() const
{
    return m_entries.size();
}
inline bool EncodableMap::empty() const
{
    return m_entries.empty();
}
inline void EncodableMap::reserve(size_t n)
{
    m_entries.reserve(n);
}
inline auto EncodableMap::begin() const
{
    return m_entries.begin();
}
inline auto EncodableMap::end() const
{
    return m_entries.end();
}

// Integers compare by value whatever their width (an int64 that fits in 32
// bits travels as int32); every other kind compares by kind and value, so an
// int never equals a double.
bool operator==(const EncodableValue& a, const EncodableValue& b);

// JSON text of a value. Doubles always show they are doubles ("1.0"); NaN and
// infinities are written as NaN / Infinity. Compact leaves out the spaces
// after separators (for machine-read output).
enum class JsonStyle { Readable, Compact };
std::string toJsonText(const EncodableValue& value, JsonStyle style = JsonStyle::Readable);

// Text form for logs: readable JSON.
std::string toDebugString(const EncodableValue& value);

}  // namespace tavrix::engine
