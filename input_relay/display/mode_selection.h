#pragma once
// How well a display mode fits a requested size, and the choice of the best
// mode among those of that size.

#include "input_relay/platform/display_system.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrix::input_relay {

struct NativeResolution {
    int64_t width = 0;
    int64_t height = 0;
};

struct ModeQuality {
    int score = 0;
    QString description;
};

ModeQuality evaluateModeQuality(const platform::DisplayMode& mode, int64_t targetWidth, int64_t targetHeight,
                                NativeResolution native, bool isRetina, bool preferHiDPI);

struct ModeChoice {
    std::optional<platform::DisplayMode> mode;  // none when no mode has the target size
    QString description;
};

ModeChoice selectBestDisplayMode(const std::vector<platform::DisplayMode>& availableModes, int64_t targetWidth,
                                 int64_t targetHeight, std::optional<double> targetRefreshRate, NativeResolution native,
                                 bool isRetina, bool preferHiDPI);

// A rate as a whole number of hertz, rounded half away from zero (59.88 and
// 59.5 give 60, 59.49 gives 59): the one rule for every command line that
// carries a rate. nullopt when the rate is not finite or does not fit.
std::optional<int64_t> wholeHertz(double rate);

// Within less than 1 Hz of the requested rate; no request matches any rate.
bool refreshRateMatches(double modeRate, std::optional<double> requested);

bool hasPointSize(const platform::DisplayMode& mode, int64_t width, int64_t height);

}  // namespace tavrix::input_relay
