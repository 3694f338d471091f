#pragma once
// The monitor's on-screen-display settings and how it answers the host's
// output reports:
//   query: 00 6A 2C code 04            -> input report answering with the value
//   set:   00 6A 2A code 02 low high   -> value applied when the device accepts it
//   reset: a set of code 0x0D with value 1 restores the factory values

#include "wire.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tavrix::monitorsim {

inline constexpr std::uint8_t kResetCode = 0x0D;
inline constexpr std::size_t kOsdReplySize = 64;

struct OsdSetting {
    std::uint8_t code;
    const char* key;       // name in the state file and in `osd` output
    std::uint8_t factory;  // value after a factory reset
    std::uint8_t min;
    std::uint8_t max;
    std::span<const std::uint8_t> only;  // when not empty: the only accepted values
    bool settable;                       // false: the host can read it but not change it
};

// Every setting, in code order.
std::span<const OsdSetting> osdSettings();
const OsdSetting* findOsdSetting(std::uint8_t code);
bool acceptsValue(const OsdSetting& setting, unsigned value);

class OsdState {
public:
    static OsdState factory();
    std::uint8_t get(std::uint8_t code) const { return m_values.at(code); }
    void set(std::uint8_t code, std::uint8_t value) { m_values.at(code) = value; }
    bool operator==(const OsdState&) const = default;

private:
    std::array<std::uint8_t, 256> m_values{};
};

struct OsdOutcome {
    bool stateChanged = false;
    std::optional<Bytes> reply;  // input report to send back, if any
    std::string note;            // why the report had no effect, for the daemon log
};

OsdOutcome applyOsdReport(OsdState& state, std::span<const std::uint8_t> report);

// The input report the monitor sends for one setting: 6A 2C code value, then zeros.
Bytes encodeOsdReply(std::uint8_t code, std::uint8_t value);

}  // namespace tavrix::monitorsim
