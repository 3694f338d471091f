#pragma once
// The monitor's OSD command protocol: which HID interface carries it, the
// query and set output reports, the input report it answers with, and the
// conversions between the values the screens use and the values on the wire.
// Pure functions only; no device access.

#include "App/osd/display_settings_types.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace tavrix::osd {

// The OSD interface of the monitor.
inline constexpr uint16_t kVendorId = 0x1A86;
inline constexpr uint16_t kProductId = 0xE5E3;
inline constexpr uint16_t kUsagePage = 0xFF00;
inline constexpr uint16_t kUsage = 0x01;

// Input reports are read with this buffer size and poll interval.
inline constexpr size_t kReadSize = 64;
inline constexpr int64_t kPollIntervalMs = 50;

enum class Code : uint8_t {
    brightness = 0x01,
    contrast = 0x02,
    sharpness = 0x03,
    blueLightFilter = 0x04,
    colorMode = 0x05,
    redLevel = 0x06,
    greenLevel = 0x07,
    blueLevel = 0x08,
    sceneMode = 0x09,
    dcrMode = 0x0A,
    hdrMode = 0x0B,
    aspectRatio = 0x0C,
    reset = 0x0D,
    volume = 0x0E,
    isMuted = 0x0F,
    languageCode = 0x10,
};

// One setting: the controller field it feeds, the names of its query and set
// operations (for log lines; empty when there is none) and its UI range.
struct Setting {
    Code code;
    const char* field;
    const char* queryOperation;
    const char* setOperation;
    double uiMin;
    double uiMax;
};

// Every code of the protocol, in code order.
std::span<const Setting> settings();
const Setting* settingFor(Code code);
const Setting* settingForField(const QString& field);
// Known codes that a report may carry (everything but reset and unknown values).
bool isReportedSetting(uint8_t code);

std::array<uint8_t, 5> buildQueryReport(uint8_t code);
std::array<uint8_t, 7> buildSetReport(uint8_t code, int value);

struct Response {
    uint8_t code;
    uint8_t value;
};
// Bytes 2 and 3 of an input report; none for a report shorter than 4 bytes.
std::optional<Response> parseResponse(std::span<const uint8_t> report);

// "0x00 0x6a 0x2c": for log lines.
QString formatHex(std::span<const uint8_t> bytes);

// ---- value conversions (UI → device, device → UI) ----

int percentToDevice(int ui);        // brightness, contrast, volume: clamp 0..100
int percentFromDevice(int device);  // brightness, contrast: clamp 0..100
int sharpnessToDevice(int ui);      // clamp 0..4
int sharpnessFromDevice(int device);
int volumeFromDevice(int device);  // above 100 reads as 50
int blueLightToDevice(int ui);     // 0..100 onto the monitor's 0..4 steps
int blueLightFromDevice(int device);
int gainToDevice(double ui);        // 0.0..100.0 onto 0..255
double gainFromDevice(int device);  // whole numbers only

int toWire(display::ColorMode mode);
int toWire(display::SceneMode mode);
int toWire(display::DCRMode mode);
int toWire(display::HDRMode mode);
int toWire(display::AspectRatioType ratio);
int muteToWire(bool muted);
bool muteFromWire(int device);

// The member a received value stands for; none when the value is not one the
// member table knows (the caller falls back to the enumeration's default).
template <typename E>
std::optional<E> fromWire(int device);

// What an unknown received value becomes.
template <typename E>
E wireFallback();

}  // namespace tavrix::osd
