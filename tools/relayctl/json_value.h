#pragma once
// JSON text <-> channel values, keeping integers and doubles apart: "1" is an
// integer, "1.0" and "1e3" are doubles. Non-finite doubles are written and
// read as NaN, Infinity and -Infinity.

#include "engine/encodable_value.h"

#include <string>
#include <string_view>

namespace tavrix::tools {

struct JsonParseResult {
    bool ok = false;
    engine::EncodableValue value;
    std::string error;  // with the byte offset, when !ok
};

JsonParseResult parseJson(std::string_view text);

// Whether any number inside `value` is NaN or infinite.
bool containsNonFinite(const engine::EncodableValue& value);

// One line of JSON; byte and number lists become arrays.
std::string toJson(const engine::EncodableValue& value);

}  // namespace tavrix::tools
