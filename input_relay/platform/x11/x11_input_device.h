#pragma once
// The monitor's kernel input devices on an X server (XInput 2), as the
// kernel touchscreen handling and its guard both need them: found by their
// "Device Product ID", switched with "Device Enabled". Which devices TAVRIX
// switched off is recorded on the root window, so the record lives exactly
// as long as the server and its devices, and whoever comes next (the guard
// when TAVRIX was killed, or TAVRIX started again) can switch those on and
// only those: a device switched off by hand stays off.

#include <cstdint>
#include <set>
#include <vector>

struct _XDisplay;

namespace tavrix::platform::x11 {

// The slave pointers carrying this USB vendor and product id.
std::vector<int> inputDevicesWithProductId(_XDisplay* display, uint16_t vendorId, uint16_t productId);

// Sets "Device Enabled"; false when the device or the property is not there.
bool setInputDeviceEnabled(_XDisplay* display, int device, bool enabled);

// The devices recorded as switched off, and the process that did it.
struct SwitchedOffRecord {
    long owner = 0;  // process id
    std::set<int> devices;
};
SwitchedOffRecord switchedOffRecord(_XDisplay* display);
// Replaces the record with this process's devices (an empty set removes it).
void recordDevicesSwitchedOff(_XDisplay* display, const std::set<int>& devices);

// When the record's owner is `owner` (0: any process no longer running),
// switches the recorded devices that still carry the product id on again and
// removes the record; how many were switched on.
int restoreRecordedDevices(_XDisplay* display, uint16_t vendorId, uint16_t productId, long owner = 0);

}  // namespace tavrix::platform::x11
