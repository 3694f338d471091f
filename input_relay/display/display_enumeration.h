#pragma once
// The display list the plugin reports ("getDisplayInfo"), display names with
// their fallbacks, and the device map used by the colour-profile report.

#include "engine/encodable_value.h"
#include "input_relay/platform/platform.h"
#include "input_relay/platform/display_system.h"

#include <QString>

#include <optional>

namespace tavrix::input_relay {

// Reduces a rotation in degrees to 0, 90, 180 or 270: the nearest multiple
// of 90 (halves away from zero), taken modulo 360. Not finite: 0.
int normalizeRotation(double degrees);

class DisplayEnumeration {
public:
    static constexpr int kSystemProfilerTimeoutMs = 5000;

    explicit DisplayEnumeration(platform::Platform& platform);

    // One display map per active display, in the system's order.
    engine::EncodableList getDisplayInfo();
    QString getDisplayName(platform::DisplayId display);
    std::optional<QString> getDisplayNameFromSystemProfiler(platform::DisplayId display);
    engine::EncodableMap getDisplayDeviceInfo(platform::DisplayId display);

private:
    platform::Platform& m_platform;
    platform::DisplaySystem& displays() { return *m_platform.displays; }

    engine::EncodableMap displayMap(platform::DisplayId display, platform::DisplayId mainDisplay);
};

// A number the system reports as 0 ("unknown") travels as null.
engine::EncodableValue numberOrNull(uint32_t value);

}  // namespace tavrix::input_relay
