#pragma once
// The colour operations: the offered colour spaces, the profile a display
// uses, and asking the user to pick another one in the display settings.

#include "engine/encodable_value.h"
#include "input_relay/platform/color_system.h"
#include "input_relay/platform/platform.h"

#include <QString>

#include <optional>

namespace tavrix::input_relay {

class DisplayEnumeration;

class ColorProfiles {
public:
    ColorProfiles(platform::Platform& platform, DisplayEnumeration& enumeration);

    engine::EncodableList getAvailableColorSpaces(platform::DisplayId display);
    engine::EncodableMap getDisplayColorProfile(platform::DisplayId display);
    bool setDisplayColorSpace(platform::DisplayId display, const QString& colorSpaceName);

    std::optional<platform::ColorSpace> createColorSpaceFromName(const QString& name);
    engine::EncodableMap getDetailedColorProfileInfo(platform::DisplayId display,
                                                     const std::optional<platform::ColorSpace>& colorSpace);
    std::optional<QString> getColorProfilePathFromCoreGraphics(platform::DisplayId display);
    // The display settings script for this system version (major, minor).
    static QString displaySettingsScript(int majorVersion, QString* target = nullptr);

private:
    platform::Platform& m_platform;
    DisplayEnumeration& m_enumeration;
    platform::ColorSystem& colors() { return *m_platform.colors; }

    std::optional<QString> iccProfilePathFromSystemReport(const std::optional<platform::ColorSpace>& colorSpace);
};

}  // namespace tavrix::input_relay
