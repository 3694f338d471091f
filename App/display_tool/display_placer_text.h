#pragma once
// The text side of the display tool: its listing parsed into one display's
// configuration, the scaling offer read from its mode lines, and the two
// screen-configuration arguments the tool takes to change a display.

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrix::display_tool {

// One display's block of the listing; everything but the persistent id may
// be missing.
struct DisplayPlacerConfig {
    QString persistentId;
    std::optional<int64_t> contextualId;
    std::optional<QString> serialId;
    std::optional<QString> resolution;  // as printed, e.g. 1920x1080
    std::optional<int64_t> hertz;
    std::optional<int64_t> colorDepth;
    std::optional<QString> scaling;  // as printed: on / off
    std::optional<QString> origin;   // the parenthesised part, e.g. (0,0)
    std::optional<int64_t> rotation;
    std::optional<bool> enabled;
};

// The block whose contextual id is displayId; nullopt when there is none.
// `log` receives the diagnostic lines (a cleaned persistent id, a failure).
std::optional<DisplayPlacerConfig> parseDisplayPlacerOutput(const QString& output, int64_t displayId,
                                                            void (*log)(const QString&) = nullptr);

// Whether the listing offers width x height of this display with scaling:
// nullopt when the resolution does not occur in the display's block.
std::optional<bool> resolutionScalingInListing(const QString& output, int64_t displayId, int64_t width, int64_t height);

QString buildResolutionCommand(const DisplayPlacerConfig& config, int64_t width, int64_t height, bool scalingSupported,
                               double refreshRate);
QString buildRotationCommand(const DisplayPlacerConfig& config, int64_t rotation);

}  // namespace tavrix::display_tool
