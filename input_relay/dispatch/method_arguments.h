#pragma once
// The arguments of one channel call, converted to what a method-table entry
// requires. A required key that is missing, null or not convertible makes the
// entry not apply (convert() gives nullopt).

#include "engine/encodable_value.h"

#include <QPointF>

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace tavrix::input_relay {

enum class ArgType {
    number,     // double; an integer converts when exactly representable
    integer,    // 64-bit int; a double converts when it has no fraction and fits
    displayId,  // integer in 0..4294967295
    keyCode,    // integer in 0..65535 (a virtual key code)
    text,       // string
    textList,   // list whose every element is a string
    boolean,    // true or false
};

// The type's name as the method listing shows it ("number", "displayId", ...).
const char* argTypeName(ArgType type);

struct ArgRule {
    const char* key;
    ArgType type;
};

// A number's exact value as a double / as a 64-bit integer; nullopt when the
// value is not a number or the conversion would change it.
std::optional<double> exactDouble(const engine::EncodableValue& value);
std::optional<int64_t> exactInteger(const engine::EncodableValue& value);

class MethodArguments {
public:
    // nullopt when `arguments` is not a map or a required key does not convert.
    static std::optional<MethodArguments> convert(const engine::EncodableValue& arguments,
                                                  std::span<const ArgRule> rules);

    double number(const std::string& key) const;
    int64_t integer(const std::string& key) const;
    uint32_t displayId() const;
    uint16_t keyCode() const;
    const std::string& text(const std::string& key) const;
    const std::vector<std::string>& textList(const std::string& key) const;
    QPointF point(const std::string& xKey, const std::string& yKey) const;

    // The optional arguments, as method-table entries declare them.
    static constexpr ArgRule kRefreshRate{"refreshRate", ArgType::number};
    static constexpr ArgRule kPreferHiDPI{"preferHiDPI", ArgType::boolean};
    // Optional "refreshRate": absent, null or not a number gives none.
    std::optional<double> refreshRate() const;
    // Optional "preferHiDPI": absent or not a boolean gives true.
    bool preferHiDPI() const;

private:
    using Converted = std::variant<double, int64_t, std::string, std::vector<std::string>, bool>;
    const Converted& at(const std::string& key) const;

    std::map<std::string, Converted> m_values;
    engine::EncodableMap m_raw;
};

}  // namespace tavrix::input_relay
