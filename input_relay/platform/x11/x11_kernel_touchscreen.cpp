// Qt headers before any X11 header: X11 defines macros that clash with Qt names.
#include "input_relay/plugin_log.h"
#include "input_relay/platform/touch_area_matrix.h"
#include "input_relay/platform/x11/x11_kernel_touchscreen.h"
#include "input_relay/platform/x11/x11_error_trap.h"
#include "input_relay/platform/x11/x11_input_device.h"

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

}  // namespace

// The connection is closed here on failure; on success the new object takes it over and closes it
// in its destructor.
std::unique_ptr<X11KernelTouchscreen> X11KernelTouchscreen::open(uint16_t vendorId, uint16_t productId,
                                                                 MainOriginSource mainOrigin, QString guardProgram)
{
    Display* display = openXConnection();
    if (!display)
        return nullptr;
    int opcode = 0, event = 0, error = 0, major = 2, minor = 2;
    // XIQueryVersion also tells the server which XInput version this client speaks, so it has to
    // precede the other XInput 2 requests on this connection.
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)
        || XIQueryVersion(display, &major, &minor) != Success) {
        XCloseDisplay(display);
        return nullptr;
    }
    // A copy that ended without switching its devices on again, and whose
    // guard did not either (ended with it), left them recorded.
    if (const int restored = restoreRecordedDevices(display, vendorId, productId))
        pluginLog(
            QStringLiteral(" 🖐️ 上次运行停用的内核触摸屏设备 %1 个已重新启用").arg(restored));
    return std::unique_ptr<X11KernelTouchscreen>(
        new X11KernelTouchscreen(display, vendorId, productId, std::move(mainOrigin), std::move(guardProgram)));
}

X11KernelTouchscreen::X11KernelTouchscreen(_XDisplay* display, uint16_t vendorId, uint16_t productId,
                                           MainOriginSource mainOrigin, QString guardProgram)
    : m_display(display),
      m_vendorId(vendorId),
      m_productId(productId),
      m_mainOrigin(std::move(mainOrigin)),
      m_guard(std::move(guardProgram), vendorId, productId)
{
}

// Iterates over a copy because setEnabledOn erases from m_disabledByUs. The guard member is
// destroyed after this body, so its pipe closes only once the devices were switched on and the
// record updated.
X11KernelTouchscreen::~X11KernelTouchscreen()
{
    for (int device : std::set<int>(m_disabledByUs))
        setEnabledOn(device, true);
    XCloseDisplay(m_display);
}

std::vector<int> X11KernelTouchscreen::devices()
{
    return inputDevicesWithProductId(m_display, m_vendorId, m_productId);
}

int X11KernelTouchscreen::deviceCount()
{
    return static_cast<int>(devices().size());
}

bool X11KernelTouchscreen::setEnabledOn(int device, bool enabled)
{
    // Guarded before the device goes off: whatever ends TAVRIX from here on,
    // the guard switches it on again.
    if (!enabled)
        m_guard.ensureRunning();
    // On failure the set and the record keep their old state, so a device that could not be
    // switched on stays recorded and the destructor tries it again.
    if (!setInputDeviceEnabled(m_display, device, enabled))
        return false;
    if (enabled)
        m_disabledByUs.erase(device);
    else
        m_disabledByUs.insert(device);
    // Writes the whole set each time: switching off 12 and then 15 records 12, then 12 and 15.
    // Switching on the last one empties the set, which deletes the record.
    recordDevicesSwitchedOff(m_display, m_disabledByUs);
    return true;
}

bool X11KernelTouchscreen::setEnabled(bool enabled)
{
    const std::vector<int> found = devices();
    // With no matching device the result is false. In the loop the call stands before "&& ok", so
    // one failing device does not keep the rest from being switched.
    bool ok = !found.empty();
    for (int device : found)
        ok = setEnabledOn(device, enabled) && ok;
    if (!found.empty())
        pluginLog(QStringLiteral(" 🖐️ 内核触摸屏设备 %1 个已%2")
                      .arg(found.size())
                      .arg(enabled ? QStringLiteral("启用") : QStringLiteral("停用")));
    return ok;
}

// The area arrives in the plugin's space and is moved into root coordinates, then related to the
// size of the whole X screen. With the main display at root (1920, 0), an area at (0, 0) of
// 1920x1080 becomes the same size at (1920, 0), the right half of a 3840x1080 screen.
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
    // XIChangeProperty takes a pointer to mutable data, hence a copy of the const matrix.
    TouchMatrix items = matrix;
    bool ok = true;
    for (int device : found) {
        // One trap per device ties an error to that device, and the remaining ones still get their
        // matrix.
        XErrorTrap trap(m_display);
        XIChangeProperty(m_display, device, property, floatType, 32, PropModeReplace,
                         reinterpret_cast<unsigned char*>(items.data()), 9);
        ok = trap.finish() == 0 && ok;
    }
    return ok;
}

}  // namespace tavrix::platform::x11
