#pragma once
// Reading and changing display modes, the four ways of setting a resolution,
// and the choice of the main display.

#include "engine/encodable_value.h"
#include "input_relay/display/mode_selection.h"
#include "input_relay/platform/platform.h"

#include <QString>

#include <optional>

namespace tavrix::input_relay {

class DisplayModes {
public:
    static constexpr double kVerifyPauseMs = 500;

    explicit DisplayModes(platform::Platform& platform);

    engine::EncodableMap getDisplayResolution(platform::DisplayId display);
    engine::EncodableList getAvailableResolutions(platform::DisplayId display);
    NativeResolution getDisplayNativeResolution(platform::DisplayId display);
    bool isRetinaDisplay(platform::DisplayId display);

    bool setDisplayResolution(platform::DisplayId display, int64_t width, int64_t height,
                              std::optional<double> refreshRate);
    bool setDisplayResolutionOptimized(platform::DisplayId display, int64_t width, int64_t height,
                                       std::optional<double> refreshRate, bool preferHiDPI);
    bool setDisplayResolutionSystemLevel(platform::DisplayId display, int64_t width, int64_t height,
                                         std::optional<double> refreshRate);
    bool setDisplayResolutionAppleScript(platform::DisplayId display, int64_t width, int64_t height,
                                         std::optional<double> refreshRate);
    bool setMainDisplay(platform::DisplayId display);
    int64_t getMainDisplayId();

    // Where the display tool lies: beside the host executable.
    static QString displayToolPath(const QString& executablePath);
    // The tool's single argument, e.g. "id:3 res:1920x1080 hz:60 scaling:on";
    // nullopt when the refresh rate cannot be written as an integer.
    static std::optional<QString> displayToolArgument(platform::DisplayId display, int64_t width, int64_t height,
                                                      std::optional<double> refreshRate);

private:
    platform::Platform& m_platform;
    platform::DisplaySystem& displays() { return *m_platform.displays; }

    bool applyMode(platform::DisplayId display, const platform::DisplayMode& mode);
    // True (and logged) when the session ignores display changes made through X.
    bool refusedUnderWayland();
    bool setWithDisplayTool(platform::DisplayId display, int64_t width, int64_t height,
                            std::optional<double> refreshRate);
    bool setDisplayResolutionUsingSystemCommand();
};

}  // namespace tavrix::input_relay
