// CoreGraphics-named display functions and the accessibility trust query as
// plain C functions over the platform layer: the backend is chosen like the
// plugin's (X11 when a display is reachable, TAVRIX_PLATFORM forces one) and
// created at the first call. Unknown displays read as zero.

#include "input_relay/platform/display_system.h"
#include "input_relay/platform/platform.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace {

using tavrix::platform::Platform;

std::mutex g_mutex;

Platform* platform()
{
    static std::unique_ptr<Platform> instance = tavrix::platform::createPlatform();
    return instance.get();
}

tavrix::platform::DisplaySystem* displays()
{
    Platform* p = platform();
    return p ? p->displays.get() : nullptr;
}

uint32_t clampToU32(int64_t value)
{
    return value < 0 ? 0 : static_cast<uint32_t>(value);
}

}  // namespace

extern "C" {

struct CGRect {
    double x;
    double y;
    double width;
    double height;
};

__attribute__((visibility("default"))) uint32_t CGMainDisplayID()
{
    std::lock_guard lock(g_mutex);
    auto* system = displays();
    return system ? system->mainDisplay() : 0;
}

__attribute__((visibility("default"))) CGRect CGDisplayBounds(uint32_t display)
{
    std::lock_guard lock(g_mutex);
    auto* system = displays();
    if (!system)
        return {0, 0, 0, 0};
    const auto b = system->bounds(display);
    return {b.x, b.y, b.width, b.height};
}

__attribute__((visibility("default"))) uint32_t CGDisplayPixelsWide(uint32_t display)
{
    std::lock_guard lock(g_mutex);
    auto* system = displays();
    return system ? clampToU32(system->pixelsWide(display)) : 0;
}

__attribute__((visibility("default"))) uint32_t CGDisplayPixelsHigh(uint32_t display)
{
    std::lock_guard lock(g_mutex);
    auto* system = displays();
    return system ? clampToU32(system->pixelsHigh(display)) : 0;
}

__attribute__((visibility("default"))) uint32_t CGDisplayVendorNumber(uint32_t display)
{
    std::lock_guard lock(g_mutex);
    auto* system = displays();
    return system ? system->vendorNumber(display) : 0;
}

__attribute__((visibility("default"))) uint32_t CGDisplayModelNumber(uint32_t display)
{
    std::lock_guard lock(g_mutex);
    auto* system = displays();
    return system ? system->modelNumber(display) : 0;
}

__attribute__((visibility("default"))) uint32_t CGDisplaySerialNumber(uint32_t display)
{
    std::lock_guard lock(g_mutex);
    auto* system = displays();
    return system ? system->serialNumber(display) : 0;
}

// kCGErrorFailure when the system cannot list its displays.
__attribute__((visibility("default"))) int32_t CGGetActiveDisplayList(uint32_t maxDisplays, uint32_t* activeDisplays,
                                                                      uint32_t* displayCount)
{
    std::lock_guard lock(g_mutex);
    auto* system = displays();
    const auto ids = system ? system->activeDisplays(maxDisplays) : std::nullopt;
    if (!ids)
        return tavrix::platform::DisplayError::Failure;
    uint32_t count = 0;
    for (const auto id : *ids) {
        if (count >= maxDisplays)
            break;
        if (activeDisplays)
            activeDisplays[count] = id;
        ++count;
    }
    if (displayCount)
        *displayCount = count;
    return tavrix::platform::DisplayError::NoError;
}

// On X11: trusted when the XTest extension is present on the display.
__attribute__((visibility("default"))) uint8_t AXIsProcessTrusted()
{
    std::lock_guard lock(g_mutex);
    Platform* p = platform();
    return p && p->workspace && p->workspace->isAccessibilityTrusted() ? 1 : 0;
}

}  // extern "C"
