#pragma once
// Keeps the kernel's own touchscreen device of the monitor out of the way.
// The kernel's multitouch driver already turns the digitizer into a
// touchscreen spanning the whole desktop, so while the touch service holds
// the touch interface every touch would act twice: the device is switched
// off then, and on again when the service lets go. When the service will
// not take touch by itself (auto-connect off), the device is confined to the
// monitor's own display, so plain touch still lands in the right place.

#include <cstdint>
#include <optional>

namespace tavrix {

class KernelTouchscreenControl {
public:
    // The touch service now reads the touch interface.
    void touchHeld();
    // It let go. `autoConnect`: it will take touch again by itself;
    // `monitorDisplay`: the monitor's display, when known.
    void touchReleased(bool autoConnect, std::optional<int64_t> monitorDisplay);
};

}  // namespace tavrix
