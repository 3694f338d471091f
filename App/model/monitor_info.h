#pragma once
// One known touch-monitor model: its USB HID identity, the EDID numbers its
// display reports and its native resolution.

#include <QString>

#include <cstdint>

namespace tavrix {

struct MonitorInfo {
    int64_t hidVendorId = 0;
    int64_t hidProductId = 0;
    int64_t edidVendorId = 0;   // compared with DisplayInfo::vendorId
    int64_t edidProductId = 0;  // compared with DisplayInfo::productId
    double width = 0;
    double height = 0;
    QString model;

    bool operator==(const MonitorInfo&) const = default;

    // "MonitorInfo{hidVendorId: 6790, ..., width: 1920.0, height: 1200.0, model: KV7}"
    QString toString() const;
};

}  // namespace tavrix
