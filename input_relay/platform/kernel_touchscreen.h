#pragma once
// The monitor's digitizer as the kernel's multitouch driver presents it to
// the desktop: a touchscreen input device that the display server maps over
// the whole desktop. While TAVRIX drives touch itself that device must be
// off (every touch would act twice); when TAVRIX does not, it should at least
// act on the monitor's own output.

#include <QRect>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace tavrix::platform {

// The monitor's USB identity, which its kernel input device carries too.
inline constexpr uint16_t kMonitorUsbVendorId = 0x1A86;
inline constexpr uint16_t kMonitorUsbProductId = 0xE5E3;

// Row-major 3x3 matrix from the device's normalised coordinates (0..1) to
// the screen's normalised coordinates.
using TouchMatrix = std::array<float, 9>;

class KernelTouchscreen {
public:
    virtual ~KernelTouchscreen() = default;
    // How many input devices belong to the monitor (USB vendor and product id).
    virtual int deviceCount() = 0;
    // Switches them on or off; false when there is none or it failed.
    virtual bool setEnabled(bool enabled) = 0;
    // Confines them to `area` (in the plugin's global space) shown turned
    // `clockwise` degrees; false when there is none or it failed.
    virtual bool mapToArea(const QRect& area, int clockwise) = 0;
    // Desktops that tie a touchscreen to a monitor rather than to an area
    // (the Wayland compositors) answer here; nullopt: map by area instead.
    virtual std::optional<bool> mapToDisplay(uint32_t display) { return std::nullopt; }
    // Gives the mapping back to the desktop's own rule; false where there
    // is nothing to give back.
    virtual bool unmap() { return false; }
};

struct Platform;

// The kernel touchscreen of `platform`'s desktop; nullptr where the backend
// has none (sim) or the display server lacks XInput. It must not outlive
// `platform`.
std::unique_ptr<KernelTouchscreen> createKernelTouchscreen(Platform& platform);

}  // namespace tavrix::platform
