// libFuzzer target for DisplayInfo::fromPluginData over values the channel
// codec decodes: a display list either converts or is refused with
// ConversionError, and a converted display holds exactly the map's values.

#include "App/model/display_info.h"
#include "engine/standard_codec.h"
#include "fuzz/fuzz_check.h"

using namespace tavrix;
using namespace tavrix::engine;
using tavrix::fuzz::require;

namespace {

bool sameReal(double a, double b)
{
    return a == b || (a != a && b != b);
}

void checkDisplay(const EncodableMap& map)
{
    DisplayInfo info;
    try {
        info = DisplayInfo::fromPluginData(map);
    } catch (const ConversionError& error) {
        require(std::string_view(error.what()).find("display map") == 0, "a refusal says what was refused");
        return;
    }
    require(info.displayId == map.find("displayId")->toInt(), "displayId is the map's");
    require(info.displayName == QString::fromStdString(*map.find("displayName")->toString()),
            "displayName is the map's");
    require(sameReal(info.x, *map.find("x")->toDouble()) && sameReal(info.y, *map.find("y")->toDouble())
                && sameReal(info.width, *map.find("width")->toDouble())
                && sameReal(info.height, *map.find("height")->toDouble()),
            "the bounds are the map's");
    require(info.isMain == map.find("isMain")->toBool(), "isMain is the map's");
    require(!info.toString().isEmpty() && !info.getDisplayName().isNull(), "a display always has a text form");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EncodableValue value;
    try {
        value = StandardMessageCodec::instance().decode(data, size);
    } catch (const CodecError&) {
        return 0;
    }
    // The plugin answers with a list of displays; a single map is tried too.
    if (const EncodableMap* map = value.toMap())
        checkDisplay(*map);
    if (const EncodableList* list = value.toList()) {
        for (const EncodableValue& item : *list) {
            if (const EncodableMap* map = item.toMap())
                checkDisplay(*map);
        }
    }
    return 0;
}
