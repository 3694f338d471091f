#pragma once
// The channel's side of the monitor's kernel touchscreen: switching it off
// while the application drives touch itself, on again when it lets go, and
// confining it to the monitor's display when the application does not.

#include "input_relay/platform/kernel_touchscreen.h"
#include "input_relay/platform/platform.h"

#include <cstdint>
#include <memory>

namespace tavrix::input_relay {

class KernelTouchscreenOperations {
public:
    explicit KernelTouchscreenOperations(platform::Platform& platform);
    ~KernelTouchscreenOperations();

    // False when the platform has no such device (or changing it failed).
    bool disableKernelTouchscreen();
    bool enableKernelTouchscreen();
    bool mapKernelTouchscreenToDisplay(uint32_t display);
    // Hands the touchscreen's mapping back to the desktop (Wayland).
    bool unmapKernelTouchscreen();

private:
    platform::Platform& m_platform;
    std::unique_ptr<platform::KernelTouchscreen> m_touchscreen;  // null: none on this platform
};

}  // namespace tavrix::input_relay
