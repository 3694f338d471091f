#include "App/model/display_info.h"

#include "App/language/common_utils.h"
#include "App/utils/text_format.h"

#include <string>

namespace tavrix {

using engine::EncodableMap;
using engine::EncodableValue;

namespace {

[[noreturn]] void reject(const char* key, const char* expected, const EncodableValue* value)
{
    const std::string found = value ? engine::toDebugString(*value) : std::string("nothing");
    throw ConversionError(std::string("display map: \"") + key + "\" must be " + expected + ", got " + found);
}

int64_t requireInt(const EncodableMap& map, const char* key)
{
    const EncodableValue* value = map.find(key);
    if (!value || !value->isInt())
        reject(key, "an integer", value);
    return *value->toInt();
}

double requireReal(const EncodableMap& map, const char* key)
{
    const EncodableValue* value = map.find(key);
    if (!value || !value->isDouble())
        reject(key, "a real number", value);
    return *value->toDouble();
}

QString requireString(const EncodableMap& map, const char* key)
{
    const EncodableValue* value = map.find(key);
    if (!value || !value->isString())
        reject(key, "a string", value);
    return QString::fromStdString(*value->toString());
}

bool requireBool(const EncodableMap& map, const char* key)
{
    const EncodableValue* value = map.find(key);
    if (!value || !value->isBool())
        reject(key, "a boolean", value);
    return *value->toBool();
}

int64_t optionalIntOrZero(const EncodableMap& map, const char* key)
{
    const EncodableValue* value = map.find(key);
    if (!value || value->isNull())
        return 0;
    if (!value->isInt())
        reject(key, "an integer or null", value);
    return *value->toInt();
}

}  // namespace

std::optional<int64_t> DisplayInfo::parseNullableInt(const EncodableValue* value, const char* key)
{
    if (!value || value->isNull())
        return std::nullopt;
    if (const std::string* text = value->toString(); text && *text == "<null>")
        return std::nullopt;
    if (!value->isInt())
        reject(key, "an integer, null or \"<null>\"", value);
    return *value->toInt();
}

std::vector<DisplayInfo> DisplayInfo::fromPluginData(const std::vector<EncodableMap>& maps)
{
    std::vector<DisplayInfo> displays;
    displays.reserve(maps.size());
    for (const auto& map : maps)
        displays.push_back(fromPluginData(map));
    return displays;
}

DisplayInfo DisplayInfo::fromPluginData(const EncodableMap& map)
{
    DisplayInfo info;
    info.displayId = requireInt(map, "displayId");
    info.displayName = requireString(map, "displayName");
    info.x = requireReal(map, "x");
    info.y = requireReal(map, "y");
    info.width = requireReal(map, "width");
    info.height = requireReal(map, "height");
    info.isMain = requireBool(map, "isMain");
    info.vendorId = parseNullableInt(map.find("vendorId"), "vendorId");
    info.productId = parseNullableInt(map.find("productId"), "productId");
    info.rotation = optionalIntOrZero(map, "rotation");
    return info;
}

QString DisplayInfo::getDisplayName() const
{
    static const QString kBuiltInEnglish = "Built-in Retina Display";
    static const QString kBuiltInChinese = "内建视网膜显示器";
    if (CommonUtils::isChinese(AppLocale::current())
        && (displayName == kBuiltInEnglish || displayName == kBuiltInChinese))
        return "内建显示器";
    return displayName;
}

QString DisplayInfo::toString() const
{
    return "DisplayInfo{displayId: " + QString::number(displayId) + ", displayName: " + displayName + ", x: "
        + text::real(x) + ", y: " + text::real(y) + ", width: " + text::real(width) + ", height: " + text::real(height)
        + ", isMain: " + (isMain ? "true" : "false") + ", vendorId: " + text::hexOrNull(vendorId)
        + ", productId: " + text::hexOrNull(productId) + ", rotation: " + QString::number(rotation) + "}";
}

}  // namespace tavrix
