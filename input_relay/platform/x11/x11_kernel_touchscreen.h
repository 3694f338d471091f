#pragma once
// The monitor's kernel touchscreen on an X server, through XInput: the input
// devices whose "Device Product ID" property holds the monitor's USB vendor
// and product id, switched with "Device Enabled" and confined with
// "Coordinate Transformation Matrix". Devices it switched off are switched
// on again when it is destroyed, and by its guard program when TAVRIX ends
// any other way, so TAVRIX never leaves the touchscreen dead.

#include "input_relay/platform/kernel_touchscreen.h"
#include "input_relay/platform/x11/x11_touchscreen_guard.h"

#include <QPoint>

#include <functional>
#include <memory>
#include <set>
#include <vector>

struct _XDisplay;

namespace tavrix::platform::x11 {

class X11KernelTouchscreen : public KernelTouchscreen {
public:
    // Where the plugin's global origin lies in root coordinates.
    using MainOriginSource = std::function<QPoint()>;

    // nullptr without a display or without XInput 2. Switches on what an
    // earlier copy recorded as switched off and left so. `guardProgram`: the
    // guard started before a device goes off (none when empty).
    static std::unique_ptr<X11KernelTouchscreen> open(uint16_t vendorId, uint16_t productId,
                                                      MainOriginSource mainOrigin = {}, QString guardProgram = {});
    ~X11KernelTouchscreen() override;

    int deviceCount() override;
    bool setEnabled(bool enabled) override;
    bool mapToArea(const QRect& area, int clockwise) override;
    bool setMatrix(const TouchMatrix& matrix);

private:
    X11KernelTouchscreen(_XDisplay* display, uint16_t vendorId, uint16_t productId, MainOriginSource mainOrigin,
                         QString guardProgram);
    // The matching slave devices, read afresh (the monitor comes and goes).
    std::vector<int> devices();
    bool setEnabledOn(int device, bool enabled);

    _XDisplay* m_display;
    uint16_t m_vendorId;
    uint16_t m_productId;
    MainOriginSource m_mainOrigin;
    std::set<int> m_disabledByUs;  // also recorded on the root window
    TouchscreenGuard m_guard;
};

}  // namespace tavrix::platform::x11
