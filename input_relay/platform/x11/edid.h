#pragma once
// The identity a display's EDID base block carries: manufacturer, product,
// serial number and the monitor name descriptor.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace tavrix::platform {

struct EdidInfo {
    // The 16-bit manufacturer id as stored (big-endian, three 5-bit letters):
    // the number CoreGraphics reports as the vendor number (Apple "APP" is 1552).
    uint32_t vendorNumber = 0;
    uint32_t productNumber = 0;  // little-endian product code
    uint32_t serialNumber = 0;   // little-endian 32-bit serial; 0 when unset
    QString manufacturer;        // the three letters, e.g. "GWD"
    QString monitorName;         // descriptor 0xFC; empty when absent
};

// Parses the first 128 bytes (longer input, e.g. with extension blocks, is
// fine). nullopt with `error` set for a short block, a wrong header or a bad
// checksum.
std::optional<EdidInfo> parseEdid(const QByteArray& edid, QString* error = nullptr);

}  // namespace tavrix::platform
