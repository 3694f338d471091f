#pragma once
// Identity of the simulated monitor's two HID interfaces, and their encoding
// on the wire.

#include "wire.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tavrix::monitorsim {

struct DeviceDescription {
    std::string path;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::string serialNumber;
    std::uint16_t releaseNumber = 0;
    std::string manufacturer;
    std::string product;
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
    std::int32_t interfaceNumber = -1;
};

enum class Interface { Touch, Osd };

inline constexpr std::uint16_t kVendorId = 0x1A86;
inline constexpr std::uint16_t kProductId = 0xE5E3;

const DeviceDescription& describe(Interface which);
// Enumeration order of the real hardware: the OSD interface comes first.
const std::array<Interface, 2>& enumerationOrder();

void writeDescription(FrameWriter& w, const DeviceDescription& d);
std::optional<DeviceDescription> readDescription(FrameReader& r);

}  // namespace tavrix::monitorsim
