#pragma once
// One active display as the plugin describes it in its display list.

#include "engine/encodable_value.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>
#include <stdexcept>

namespace tavrix {

// A plugin map that does not have the shape of a display.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DisplayInfo {
    int64_t displayId = 0;
    QString displayName;
    // Bounds in the global desktop space: origin at the top-left corner of the
    // main display, y growing downwards.
    double x = 0;
    double y = 0;
    double width = 0;  // of the current mode
    double height = 0;
    bool isMain = false;
    std::optional<int64_t> vendorId;   // EDID manufacturer number
    std::optional<int64_t> productId;  // EDID product number
    int64_t rotation = 0;              // degrees: 0, 90, 180, 270

    bool operator==(const DisplayInfo&) const = default;

    // The only way to build a display from plugin data. Required keys are
    // never defaulted: throws ConversionError naming the offending key.
    // Keys other than the record's fields are ignored.
    static DisplayInfo fromPluginData(const engine::EncodableMap& map);
    // The plugin's display list; the first map that is not a display throws ConversionError.
    static std::vector<DisplayInfo> fromPluginData(const std::vector<engine::EncodableMap>& maps);

    // Absent for a null or missing value and for the string "<null>";
    // any other value must be an integer.
    static std::optional<int64_t> parseNullableInt(const engine::EncodableValue* value, const char* key);

    // The name to show: in Chinese the built-in panel is called "内建显示器".
    QString getDisplayName() const;

    // "DisplayInfo{displayId: 1, displayName: ..., x: 0.0, ..., vendorId: 1ee4, ...}"
    QString toString() const;
};

}  // namespace tavrix
