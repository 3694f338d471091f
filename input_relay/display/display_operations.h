#pragma once
// The display side of the plugin: enumeration and naming, change monitoring,
// accessibility trust, modes and resolution, colour spaces. Each method is one
// row of the channel's method table with its arguments already converted; the
// dispatcher (input_relay_plugin) calls them on the platform thread.

#include "engine/encodable_value.h"
#include "input_relay/platform/platform.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tavrix::input_relay {

using engine::EncodableList;
using engine::EncodableMap;
using engine::EncodableValue;

class DisplayOperations {
public:
    // Runs `fn` once, `delayMs` from now, on the loop of the thread that
    // calls it (the platform thread). Empty: QTimer::singleShot. Tests pass
    // one that runs in virtual time.
    using DelayedRun = std::function<void(int delayMs, std::function<void()> fn)>;

    // `notify` sends "onDisplayConfigurationChanged" with the given argument
    // map; it is called from the platform thread's loop. Empty: there is no
    // channel, and notifications are only logged.
    DisplayOperations(platform::Platform& platform, std::function<void(EncodableMap)> notify,
                      DelayedRun delayedRun = {});
    ~DisplayOperations();

    // 2.4: enumeration, monitoring, accessibility
    EncodableList getDisplayInfo();
    bool startDisplayMonitoring();
    void stopDisplayMonitoring();
    bool checkAccessibilityPermission();
    void requestAccessibilityPermission();
    void openAccessibilitySettings();

    // 2.5: modes and resolution
    bool setDisplayResolution(uint32_t displayId, int64_t width, int64_t height, std::optional<double> refreshRate);
    bool setDisplayResolutionOptimized(uint32_t displayId, int64_t width, int64_t height,
                                       std::optional<double> refreshRate, bool preferHiDPI);
    EncodableMap getDisplayNativeResolution(uint32_t displayId);  // "width"/"height" ints
    bool isRetinaDisplay(uint32_t displayId);
    bool setDisplayResolutionSystemLevel(uint32_t displayId, int64_t width, int64_t height,
                                         std::optional<double> refreshRate);
    bool setDisplayResolutionAppleScript(uint32_t displayId, int64_t width, int64_t height,
                                         std::optional<double> refreshRate);
    EncodableMap getDisplayResolution(uint32_t displayId);      // mode map
    EncodableList getAvailableResolutions(uint32_t displayId);  // mode maps
    bool setMainDisplay(uint32_t displayId);
    int64_t getMainDisplayId();

    // 2.6: colour
    bool setDisplayColorSpace(uint32_t displayId, const std::string& colorSpaceName);
    EncodableList getAvailableColorSpaces(uint32_t displayId);
    EncodableMap getDisplayColorProfile(uint32_t displayId);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace tavrix::input_relay
