#pragma once
// The kernel's input devices as /proc/bus/input/devices lists them: under
// Wayland a client cannot see the compositor's devices, but the kernel says
// whether the monitor's touchscreen is there.

#include <QString>

#include <cstdint>

namespace tavrix::platform::compositor {

inline constexpr char kInputDevicesFile[] = "/proc/bus/input/devices";

// How many input devices carry this USB vendor and product id.
int countInputDevices(uint16_t vendorId, uint16_t productId,
                      const QString& listing = QString::fromLatin1(kInputDevicesFile));

}  // namespace tavrix::platform::compositor
