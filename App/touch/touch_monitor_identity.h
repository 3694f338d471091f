#pragma once
// How the touch service recognises its monitor: the touch HID interface by
// USB ids plus the digitizer usage, and its display by the EDID numbers.

#include <cstdint>

namespace tavrix::TouchMonitorIdentity {
inline constexpr uint16_t kHidVendorId = 0x1A86;
inline constexpr uint16_t kHidProductId = 0xE5E3;
inline constexpr uint16_t kTouchUsagePage = 0x0D;
inline constexpr uint16_t kTouchUsage = 0x04;
inline constexpr int64_t kEdidVendorId = 7908;    // 0x1EE4
inline constexpr int64_t kEdidProductId = 16704;  // 0x4140
}  // namespace tavrix::TouchMonitorIdentity
