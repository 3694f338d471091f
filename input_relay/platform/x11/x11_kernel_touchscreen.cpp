// Qt headers before any X11 header: X11 defines macros that clash with Qt names.
#include "input_relay/plugin_log.h"
#include "input_relay/platform/touch_area_matrix.h"
#include "input_relay/platform/x11/x11_kernel_touchscreen.h"
#include "input_relay/platform/x11/x11_error_trap.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <cstdint>
#include <cstring>

namespace tavrix::platform::x11 {

using input_relay::pluginLog;

namespace {

Atom atom(Display* display, const char* name)
{
    return XInternAtom(display, name, True);  // None when no device has it
}

// The two 32-bit integers of "Device Product ID" (vendor, product).
bool hasProductId(Display* display, int device, uint16_t vendorId, uint16_t productId)
{
    const Atom property = atom(display, "Device Product ID");
    if (property == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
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

std::unique_ptr<X11KernelTouchscreen> X11KernelTouchscreen::open(uint16_t vendorId, uint16_t productId,
                                                                 MainOriginSource mainOrigin)
{
    Display* display = openXConnection();
    if (!display)
        return nullptr;
    int opcode = 0, event = 0, error = 0, major = 2, minor = 2;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)
        || XIQueryVersion(display, &major, &minor) != Success) {
        XCloseDisplay(display);
        return nullptr;
    }
    return std::unique_ptr<X11KernelTouchscreen>(
        new X11KernelTouchscreen(display, vendorId, productId, std::move(mainOrigin)));
}

X11KernelTouchscreen::X11KernelTouchscreen(_XDisplay* display, uint16_t vendorId, uint16_t productId,
                                           MainOriginSource mainOrigin)
    : m_display(display), m_vendorId(vendorId), m_productId(productId), m_mainOrigin(std::move(mainOrigin))
{
}

X11KernelTouchscreen::~X11KernelTouchscreen()
{
    for (int device : std::set<int>(m_disabledByUs))
        setEnabledOn(device, true);
    XCloseDisplay(m_display);
}

std::vector<int> X11KernelTouchscreen::devices()
{
    std::vector<int> found;
    int count = 0;
    XIDeviceInfo* info = XIQueryDevice(m_display, XIAllDevices, &count);
    for (int i = 0; i < count; ++i) {
        const int use = info[i].use;
        if ((use == XISlavePointer || use == XIFloatingSlave)
            && hasProductId(m_display, info[i].deviceid, m_vendorId, m_productId))
            found.push_back(info[i].deviceid);
    }
    XIFreeDeviceInfo(info);
    return found;
}

int X11KernelTouchscreen::deviceCount()
{
    return static_cast<int>(devices().size());
}

bool X11KernelTouchscreen::setEnabledOn(int device, bool enabled)
{
    const Atom property = atom(m_display, "Device Enabled");
    if (property == None)
        return false;
    unsigned char value = enabled ? 1 : 0;
    XErrorTrap trap(m_display);
    XIChangeProperty(m_display, device, property, XA_INTEGER, 8, PropModeReplace, &value, 1);
    if (trap.finish() != 0)
        return false;
    if (enabled)
        m_disabledByUs.erase(device);
    else
        m_disabledByUs.insert(device);
    return true;
}

bool X11KernelTouchscreen::setEnabled(bool enabled)
{
    const std::vector<int> found = devices();
    bool ok = !found.empty();
    for (int device : found)
        ok = setEnabledOn(device, enabled) && ok;
    if (!found.empty())
        pluginLog(QStringLiteral(" 🖐️ 内核触摸屏设备 %1 个已%2")
                      .arg(found.size())
                      .arg(enabled ? QStringLiteral("启用") : QStringLiteral("停用")));
    return ok;
}

bool X11KernelTouchscreen::mapToArea(const QRect& area, int clockwise)
{
    const QPoint origin = m_mainOrigin ? m_mainOrigin() : QPoint();
    const int screen = DefaultScreen(m_display);
    const QSize size(DisplayWidth(m_display, screen), DisplayHeight(m_display, screen));
    return setMatrix(touchAreaMatrix(area.translated(origin), clockwise, size));
}

bool X11KernelTouchscreen::setMatrix(const TouchMatrix& matrix)
{
    const Atom property = atom(m_display, "Coordinate Transformation Matrix");
    const Atom floatType = atom(m_display, "FLOAT");
    const std::vector<int> found = devices();
    if (property == None || floatType == None || found.empty())
        return false;
    // XInput 2 takes format-32 items as 32-bit values: the floats' own bits.
    static_assert(sizeof(float) == 4);
    TouchMatrix items = matrix;
    bool ok = true;
    for (int device : found) {
        XErrorTrap trap(m_display);
        XIChangeProperty(m_display, device, property, floatType, 32, PropModeReplace,
                         reinterpret_cast<unsigned char*>(items.data()), 9);
        ok = trap.finish() == 0 && ok;
    }
    return ok;
}

}  // namespace tavrix::platform::x11
