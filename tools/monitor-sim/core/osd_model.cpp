#include "osd_model.h"

#include <algorithm>
#include <cstdio>

namespace tavrix::monitorsim {

namespace {

constexpr std::uint8_t kLead = 0x6A;
constexpr std::uint8_t kQuery = 0x2C;
constexpr std::uint8_t kSet = 0x2A;
constexpr std::uint8_t kColourModes[] = {1, 2, 4, 5};

constexpr OsdSetting kSettings[] = {
    {0x01, "brightness", 50, 0, 100, {}, true},
    {0x02, "contrast", 50, 0, 100, {}, true},
    {0x03, "sharpness", 2, 0, 4, {}, true},
    {0x04, "lowBlueLight", 0, 0, 4, {}, true},
    {0x05, "colorMode", 5, 1, 5, kColourModes, true},
    {0x06, "redGain", 128, 0, 255, {}, true},
    {0x07, "greenGain", 128, 0, 255, {}, true},
    {0x08, "blueGain", 128, 0, 255, {}, true},
    {0x09, "sceneMode", 0, 0, 5, {}, true},
    {0x0A, "dynamicContrast", 0, 0, 1, {}, true},
    {0x0B, "hdrMode", 0, 0, 2, {}, true},
    {0x0C, "aspectRatio", 0, 0, 2, {}, true},
    {0x0E, "volume", 50, 0, 100, {}, true},
    {0x0F, "mute", 0, 0, 1, {}, true},
    {0x10, "language", 0, 0, 255, {}, false},
};

std::string hexByte(unsigned v)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02x", v & 0xFFu);
    return buf;
}

OsdOutcome applySet(OsdState& state, std::uint8_t code, unsigned value)
{
    OsdOutcome out;
    if (code == kResetCode) {
        if (value != 1) {
            out.note = "reset ignored: value " + std::to_string(value) + " is not 1";
            return out;
        }
        const OsdState before = state;
        state = OsdState::factory();
        out.stateChanged = !(before == state);
        return out;
    }
    const OsdSetting* setting = findOsdSetting(code);
    if (!setting) {
        out.note = "set ignored: unknown setting code " + hexByte(code);
        return out;
    }
    if (!setting->settable) {
        out.note = std::string("set ignored: ") + setting->key + " cannot be changed by the host";
        return out;
    }
    if (!acceptsValue(*setting, value)) {
        out.note = std::string("set ignored: ") + setting->key + " does not accept " + std::to_string(value);
        return out;
    }
    out.stateChanged = state.get(code) != value;
    state.set(code, static_cast<std::uint8_t>(value));
    return out;
}

}  // namespace

std::span<const OsdSetting> osdSettings()
{
    return kSettings;
}

const OsdSetting* findOsdSetting(std::uint8_t code)
{
    for (const auto& s : kSettings)
        if (s.code == code)
            return &s;
    return nullptr;
}

bool acceptsValue(const OsdSetting& setting, unsigned value)
{
    if (value < setting.min || value > setting.max)
        return false;
    return setting.only.empty() || std::find(setting.only.begin(), setting.only.end(), value) != setting.only.end();
}

OsdState OsdState::factory()
{
    OsdState state;
    for (const auto& s : kSettings)
        state.set(s.code, s.factory);
    return state;
}

OsdOutcome applyOsdReport(OsdState& state, std::span<const std::uint8_t> report)
{
    OsdOutcome out;
    if (report.size() < 5 || report[0] != 0x00 || report[1] != kLead) {
        out.note = "ignored: not an OSD command";
        return out;
    }
    const std::uint8_t op = report[2];
    const std::uint8_t code = report[3];
    if (op == kQuery && report[4] == 0x04) {
        const OsdSetting* setting = findOsdSetting(code);
        if (!setting) {
            out.note = "query ignored: unknown setting code " + hexByte(code);
            return out;
        }
        out.reply = encodeOsdReply(code, state.get(code));
        return out;
    }
    if (op == kSet && report.size() >= 7 && report[4] == 0x02)
        return applySet(state, code, static_cast<unsigned>(report[5] | (report[6] << 8)));
    out.note = "ignored: malformed OSD command (operation " + hexByte(op) + ")";
    return out;
}

Bytes encodeOsdReply(std::uint8_t code, std::uint8_t value)
{
    Bytes reply(kOsdReplySize, 0);
    reply[0] = kLead;
    reply[1] = kQuery;
    reply[2] = code;
    reply[3] = value;
    return reply;
}

}  // namespace tavrix::monitorsim
