#pragma once
// How the plugin's display modes become the lists the system display screen
// offers: one entry per resolution (at its highest refresh rate), largest
// first, named for the user; the refresh rates offered at one size; and the
// offered rate shown for the display's actual one.

#include "App/model/display_info.h"
#include "engine/encodable_value.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrix::system_display {

struct DisplayModeValue {
    double width = 0;
    double height = 0;
    double refreshRate = 0;
};

struct ResolutionEntry {
    QString name;
    int64_t width = 0;
    int64_t height = 0;
    double refreshRate = 0;
    std::optional<QString> resolutionKey;  // absent for an entry added for the current size

    bool operator==(const ResolutionEntry&) const = default;
};

// A mode map of the plugin ("width", "height", "refreshRate", numbers);
// throws ConversionError for anything else.
DisplayModeValue modeFromPluginData(const engine::EncodableMap& map);

// "1920 × 1080", with " (Default)" / " (默认)" for 1920 × 1200 on a known touch
// monitor.
QString formatResolutionName(int64_t width, int64_t height, const std::optional<DisplayInfo>& selected,
                             const QLocale& locale);

std::vector<ResolutionEntry> processResolutions(const std::vector<DisplayModeValue>& modes,
                                                const std::optional<DisplayInfo>& selected, const QLocale& locale);

// The index of the selected display's size; when the list lacks it, a 60 Hz
// entry for it is put at the front (index 0). nullopt without a display or
// with an empty list.
std::optional<int> currentResolutionIndex(std::vector<ResolutionEntry>& resolutions,
                                          const std::optional<DisplayInfo>& selected, const QLocale& locale);

// Distinct rates at width × height, ascending; {60.0} when there are none.
std::vector<double> processRefreshRates(const std::vector<DisplayModeValue>& modes, int64_t width, int64_t height);

// The offered rate to show for the actual one: itself when offered, else the
// nearest (the lower on a tie), else the first offered, else 60.0.
double shownRefreshRate(const std::vector<double>& offered, std::optional<double> actual);

}  // namespace tavrix::system_display
