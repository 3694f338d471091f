// libFuzzer target for the monitor's OSD input report: parsing never reads
// past the report, and whatever code and value it carries turn into a value
// inside the setting's UI range or a known member of its enumeration.

#include "App/osd/osd_protocol.h"
#include "fuzz/fuzz_check.h"

using namespace tavrix;
using tavrix::fuzz::require;

namespace {

template <typename E>
void checkMember(int device)
{
    const E member = osd::fromWire<E>(device).value_or(osd::wireFallback<E>());
    require(display::indexOf(member) >= 0 && display::indexOf(member) < display::memberCount<E>(),
            "a received value becomes a member of the enumeration");
    require(!display::enumText(member).isEmpty(), "every member has a name");
}

void checkInRange(osd::Code code, double ui)
{
    const osd::Setting* setting = osd::settingFor(code);
    require(setting != nullptr, "every reported code has a setting");
    require(ui >= setting->uiMin && ui <= setting->uiMax, "a received value lands in the setting's UI range");
}

// The controller's conversion of each reported setting, device value to UI value.
void checkConversion(osd::Code code, int device)
{
    using osd::Code;
    switch (code) {
    case Code::brightness:
    case Code::contrast:
        checkInRange(code, osd::percentFromDevice(device));
        break;
    case Code::sharpness:
        checkInRange(code, osd::sharpnessFromDevice(device));
        break;
    case Code::blueLightFilter:
        checkInRange(code, osd::blueLightFromDevice(device));
        break;
    case Code::redLevel:
    case Code::greenLevel:
    case Code::blueLevel:
        checkInRange(code, osd::gainFromDevice(device));
        break;
    case Code::volume:
        checkInRange(code, osd::volumeFromDevice(device));
        break;
    case Code::isMuted:
        checkInRange(code, osd::muteFromWire(device) ? 1 : 0);
        break;
    case Code::languageCode:
        checkInRange(code, device);
        break;
    case Code::colorMode:
        checkMember<display::ColorMode>(device);
        break;
    case Code::sceneMode:
        checkMember<display::SceneMode>(device);
        break;
    case Code::dcrMode:
        checkMember<display::DCRMode>(device);
        break;
    case Code::hdrMode:
        checkMember<display::HDRMode>(device);
        break;
    case Code::aspectRatio:
        checkMember<display::AspectRatioType>(device);
        break;
    case Code::reset:
        require(false, "reset is never a reported setting");
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> report(data, size);
    const QString hex = osd::formatHex(report);
    require(hex.size() == (size == 0 ? 0 : qsizetype(size) * 5 - 1), "every byte is logged as 0xNN");

    const auto response = osd::parseResponse(report);
    require(response.has_value() == (size >= 4), "only reports shorter than four bytes are refused");
    if (response && osd::isReportedSetting(response->code))
        checkConversion(static_cast<osd::Code>(response->code), response->value);
    return 0;
}
