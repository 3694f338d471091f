/*
 * Finds XInput 2 devices by USB id, flips their "Device Enabled" property and keeps the list of
 * those switched off in a root window property. That list is written and read back as integers,
 * the owning process id first and the device ids after it. Restoring combines both: the devices
 * found now are matched against the recorded ids, switched on, and the record is then deleted.
 * Enabling runs inside an error trap, because the server answers a refused property change with an
 * asynchronous X error, not a return value.
 */
#include "input_relay/platform/x11/x11_input_device.h"
#include "input_relay/platform/x11/x11_error_trap.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace tavrix::platform::x11 {

namespace {

constexpr const char* kRecordProperty = "_TAVRIX_TOUCHSCREEN_SWITCHED_OFF";

Atom existingAtom(Display* display, const char* name)
{
    return XInternAtom(display, name, True);  // None when nobody made it
}

// The two 32-bit integers of "Device Product ID" (vendor, product).
bool hasProductId(Display* display, int device, uint16_t vendorId, uint16_t productId)
{
    const Atom property = existingAtom(display, "Device Product ID");
    if (property == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Requests two items from offset 0, so a longer property would match on its first two. An
    // absent property still returns Success, with type None, which the type check below turns into
    // no match.
    if (XIGetProperty(display, device, property, 0, 2, False, XA_INTEGER, &type, &format, &items, &after, &data)
        != Success)
        return false;
    bool match = false;
    if (data && type == XA_INTEGER && format == 32 && items == 2) {
        // XInput 2 hands format-32 items out as 32-bit values (core Xlib would use long).
        int32_t ids[2];
        std::memcpy(ids, data, sizeof ids);
        match = ids[0] == vendorId && ids[1] == productId;
    }
    XFree(data);
    return match;
}

}  // namespace

std::vector<int> inputDevicesWithProductId(Display* display, uint16_t vendorId, uint16_t productId)
{
    std::vector<int> found;
    int count = 0;
    XIDeviceInfo* info = XIQueryDevice(display, XIAllDevices, &count);
    // Null when the server is gone; XIFreeDeviceInfo would read through it.
    if (!info)
        return found;
    for (int i = 0; i < count; ++i) {
        const int use = info[i].use;
        // Master devices and keyboards are skipped. Floating slaves count because a disabled
        // device is detached from its master, yet must still be found to be switched on again.
        if ((use == XISlavePointer || use == XIFloatingSlave)
            && hasProductId(display, info[i].deviceid, vendorId, productId))
            found.push_back(info[i].deviceid);
    }
    XIFreeDeviceInfo(info);
    return found;
}

bool setInputDeviceEnabled(Display* display, int device, bool enabled)
{
    const Atom property = existingAtom(display, "Device Enabled");
    if (property == None)
        return false;
    unsigned char value = enabled ? 1 : 0;
    XErrorTrap trap(display);
    XIChangeProperty(display, device, property, XA_INTEGER, 8, PropModeReplace, &value, 1);
    return trap.finish() == 0;
}

SwitchedOffRecord switchedOffRecord(Display* display)
{
    SwitchedOffRecord record;
    const Atom property = existingAtom(display, kRecordProperty);
    if (property == None)
        return record;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // The length of 256 counts 32-bit units: the owner and at most 255 devices.
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 256, False, XA_INTEGER, &type, &format,
                           &items, &after, &data)
            == Success
        && data && type == XA_INTEGER && format == 32 && items >= 1) {
        // Core Xlib hands format-32 items out as long: the owner, then the devices.
        const auto* values = reinterpret_cast<const long*>(data);
        record.owner = values[0];
        for (unsigned long i = 1; i < items; ++i)
            record.devices.insert(static_cast<int>(values[i]));
    }
    XFree(data);
    return record;
}

void recordDevicesSwitchedOff(Display* display, const std::set<int>& devices)
{
    const Atom property = XInternAtom(display, kRecordProperty, False);
    if (devices.empty()) {
        XDeleteProperty(display, DefaultRootWindow(display), property);
    } else {
        // Xlib wants format-32 data as an array of long, even where long has 64 bits. Process 4321
        // with devices 12 and 15 is stored as 4321, 12, 15.
        std::vector<long> values{static_cast<long>(::getpid())};
        values.insert(values.end(), devices.begin(), devices.end());
        XChangeProperty(display, DefaultRootWindow(display), property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(values.data()), static_cast<int>(values.size()));
    }
    XFlush(display);
}

// Signal 0 delivers nothing and only tests whether the process exists. ESRCH alone counts as gone,
// since EPERM comes from a process that still runs under another user.
int restoreRecordedDevices(Display* display, uint16_t vendorId, uint16_t productId, long owner)
{
    const SwitchedOffRecord record = switchedOffRecord(display);
    if (record.devices.empty())
        return 0;
    // A copy still running keeps what it switched off.
    const bool ownerGone =
        owner == 0 ? ::kill(static_cast<pid_t>(record.owner), 0) != 0 && errno == ESRCH : record.owner == owner;
    if (!ownerGone)
        return 0;
    int restored = 0;
    // Only ids both recorded and present now are touched: with 12 and 15 recorded and 12 and 18
    // found, just 12 is switched on.
    for (int device : inputDevicesWithProductId(display, vendorId, productId))
        if (record.devices.count(device) && setInputDeviceEnabled(display, device, true))
            ++restored;
    // The record goes even when nothing matched. XSync then waits until the server has processed
    // the requests.
    recordDevicesSwitchedOff(display, {});
    XSync(display, False);
    return restored;
}

}  // namespace tavrix::platform::x11
