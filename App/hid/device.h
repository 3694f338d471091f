#pragma once
// One HID interface as enumeration found it.

#include <QString>

#include <cstdint>

namespace tavrix {

struct Device {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    QString serialNumber;
    QString productName;
    QString devicePath;  // opens exactly this interface; may be empty
    uint16_t usagePage = 0;
    uint16_t usage = 0;

    QString toString() const;
    bool operator==(const Device&) const = default;
};

}  // namespace tavrix
