#include "App/osd/osd_protocol.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavrix::osd {

using namespace display;

namespace {

constexpr uint8_t kReportNumber = 0x00;
constexpr uint8_t kLeadByte = 0x6A;
constexpr uint8_t kQueryOperation = 0x2C;
constexpr uint8_t kSetOperation = 0x2A;
constexpr uint8_t kQueryTail = 0x04;
constexpr uint8_t kValueByteCount = 0x02;

constexpr Setting kSettings[] = {
    {Code::brightness, "brightness", "_queryOSDBrightness", "setDeviceBrightness", 0, 100},
    {Code::contrast, "contrast", "_queryOSDContrast", "setDeviceContrast", 0, 100},
    {Code::sharpness, "sharpness", "_queryOSDSharpness", "setDeviceSharpness", 0, 4},
    {Code::blueLightFilter, "blueLightFilter", "_queryOSDBlueLightFilter", "setDeviceBlueLightFilter", 0, 100},
    {Code::colorMode, "colorMode", "_queryOSDRGBMode", "setDeviceRGBMode", 0, 0},
    {Code::redLevel, "redLevel", "_queryOSDRedLevel", "setDeviceRedLevel", 0, 100},
    {Code::greenLevel, "greenLevel", "_queryOSDGreenLevel", "setDeviceGreenLevel", 0, 100},
    {Code::blueLevel, "blueLevel", "_queryOSDBlueLevel", "setDeviceBlueLevel", 0, 100},
    {Code::sceneMode, "sceneMode", "_queryOSDSceneMode", "setDeviceSceneMode", 0, 0},
    {Code::dcrMode, "dcrMode", "_queryOSDDCR", "setDeviceDCR", 0, 0},
    {Code::hdrMode, "hdrMode", "_queryOSDHDRMode", "setDeviceHDRMode", 0, 0},
    {Code::aspectRatio, "aspectRatio", "_queryOSDAspectRatio", "setDeviceAspectRatio", 0, 0},
    {Code::reset, "", "", "resetOSDMenu", 0, 0},
    {Code::volume, "volume", "_queryOSDVolume", "setDeviceVolume", 0, 100},
    {Code::isMuted, "isMuted", "_queryOSDMuteStatus", "setDeviceMute", 0, 1},
    {Code::languageCode, "languageCode", "_queryOSDLanguage", "", 0, 255},
};

// Sent value of each member; received values outside the table fall back.
template <typename E>
struct WireTable;

template <>
struct WireTable<ColorMode> {
    static constexpr std::pair<ColorMode, int> pairs[] = {
        {ColorMode::srgb, 4}, {ColorMode::warm, 2}, {ColorMode::cool, 1}, {ColorMode::custom, 5}};
    static constexpr ColorMode fallback = ColorMode::cool;
};
template <>
struct WireTable<SceneMode> {
    static constexpr std::pair<SceneMode, int> pairs[] = {{SceneMode::standard, 0},   {SceneMode::text, 1},
                                                          {SceneMode::game, 2},       {SceneMode::movie, 3},
                                                          {SceneMode::lowLatency, 4}, {SceneMode::pcm, 5}};
    static constexpr SceneMode fallback = SceneMode::standard;
};
template <>
struct WireTable<DCRMode> {
    static constexpr std::pair<DCRMode, int> pairs[] = {{DCRMode::on, 1}, {DCRMode::off, 0}};
    static constexpr DCRMode fallback = DCRMode::off;
};
template <>
struct WireTable<HDRMode> {
    static constexpr std::pair<HDRMode, int> pairs[] = {{HDRMode::off, 0}, {HDRMode::auto_, 1}, {HDRMode::hdr2084, 2}};
    static constexpr HDRMode fallback = HDRMode::auto_;
};
template <>
struct WireTable<AspectRatioType> {
    static constexpr std::pair<AspectRatioType, int> pairs[] = {
        {AspectRatioType::widescreen, 0}, {AspectRatioType::fourThree, 1}, {AspectRatioType::sixteenNine, 2}};
    static constexpr AspectRatioType fallback = AspectRatioType::widescreen;
};

template <typename E>
int wireValueOf(E member)
{
    for (const auto& [m, wire] : WireTable<E>::pairs) {
        if (m == member)
            return wire;
    }
    return WireTable<E>::pairs[0].second;  // unreachable: every member is in its table
}

}  // namespace

std::span<const Setting> settings()
{
    return kSettings;
}

const Setting* settingFor(Code code)
{
    for (const Setting& setting : kSettings) {
        if (setting.code == code)
            return &setting;
    }
    return nullptr;
}

const Setting* settingForField(const QString& field)
{
    if (field.isEmpty())
        return nullptr;
    for (const Setting& setting : kSettings) {
        if (field == QLatin1String(setting.field))
            return &setting;
    }
    return nullptr;
}

bool isReportedSetting(uint8_t code)
{
    return code >= 0x01 && code <= 0x10 && code != static_cast<uint8_t>(Code::reset);
}

std::array<uint8_t, 5> buildQueryReport(uint8_t code)
{
    return {kReportNumber, kLeadByte, kQueryOperation, code, kQueryTail};
}

std::array<uint8_t, 7> buildSetReport(uint8_t code, int value)
{
    return {kReportNumber,
            kLeadByte,
            kSetOperation,
            code,
            kValueByteCount,
            static_cast<uint8_t>(value & 0xFF),
            static_cast<uint8_t>((value >> 8) & 0xFF)};
}

std::optional<Response> parseResponse(std::span<const uint8_t> report)
{
    if (report.size() < 4)
        return std::nullopt;
    return Response{report[2], report[3]};
}

QString formatHex(std::span<const uint8_t> bytes)
{
    QStringList parts;
    parts.reserve(qsizetype(bytes.size()));
    for (uint8_t byte : bytes)
        parts << QStringLiteral("0x%1").arg(byte, 2, 16, QLatin1Char('0'));
    return parts.join(QLatin1Char(' '));
}

int percentToDevice(int ui)
{
    return std::clamp(ui, 0, 100);
}

int percentFromDevice(int device)
{
    return std::clamp(device, 0, 100);
}

int sharpnessToDevice(int ui)
{
    return std::clamp(ui, 0, 4);
}

int sharpnessFromDevice(int device)
{
    return std::clamp(device, 0, 4);
}

int volumeFromDevice(int device)
{
    return device > 100 ? 50 : std::clamp(device, 0, 100);
}

int blueLightToDevice(int ui)
{
    const double steps = std::clamp(ui, 0, 100) / 25.0;
    return std::clamp(static_cast<int>(std::lround(steps)), 0, 4);
}

int blueLightFromDevice(int device)
{
    return std::clamp(std::clamp(device, 0, 4) * 25, 0, 100);
}

int gainToDevice(double ui)
{
    // NaN compares false everywhere; treat it as the bottom of the range.
    const double clamped = std::isnan(ui) ? 0.0 : std::clamp(ui, 0.0, 100.0);
    return static_cast<int>(std::lround(clamped / 100.0 * 255.0));
}

double gainFromDevice(int device)
{
    return static_cast<double>(std::lround(std::clamp(device, 0, 255) / 255.0 * 100.0));
}

int toWire(ColorMode mode)
{
    return wireValueOf(mode);
}
int toWire(SceneMode mode)
{
    return wireValueOf(mode);
}
int toWire(DCRMode mode)
{
    return wireValueOf(mode);
}
int toWire(HDRMode mode)
{
    return wireValueOf(mode);
}
int toWire(AspectRatioType ratio)
{
    return wireValueOf(ratio);
}

int muteToWire(bool muted)
{
    return muted ? 1 : 0;
}

bool muteFromWire(int device)
{
    return device == 1;
}

template <typename E>
std::optional<E> fromWire(int device)
{
    for (const auto& [member, wire] : WireTable<E>::pairs) {
        if (wire == device)
            return member;
    }
    return std::nullopt;
}

template <typename E>
E wireFallback()
{
    return WireTable<E>::fallback;
}

template std::optional<ColorMode> fromWire<ColorMode>(int);
template std::optional<SceneMode> fromWire<SceneMode>(int);
template std::optional<DCRMode> fromWire<DCRMode>(int);
template std::optional<HDRMode> fromWire<HDRMode>(int);
template std::optional<AspectRatioType> fromWire<AspectRatioType>(int);
template ColorMode wireFallback<ColorMode>();
template SceneMode wireFallback<SceneMode>();
template DCRMode wireFallback<DCRMode>();
template HDRMode wireFallback<HDRMode>();
template AspectRatioType wireFallback<AspectRatioType>();

}  // namespace tavrix::osd
