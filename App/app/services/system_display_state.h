#pragma once
// What the system display page reads from the system display side, taken as
// one snapshot at each of its notifications.

#include "App/model/display_info.h"
#include "engine/encodable_value.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrix {

struct ResolutionChoice {
    QString name;
    int64_t width = 0;
    int64_t height = 0;
};

struct SystemDisplayState {
    bool isLoading = true;
    std::vector<DisplayInfo> displays;
    std::optional<DisplayInfo> selectedDisplay;

    bool isLoadingResolutions = false;
    std::vector<ResolutionChoice> resolutions;
    std::optional<int> currentResolutionIndex;

    bool isLoadingRefreshRates = false;
    std::vector<double> refreshRates;
    std::optional<double> currentRefreshRate;

    int64_t currentRotation = 0;

    bool isLoadingColorProfile = false;
    bool isLoadingColorSpaces = false;
    std::optional<engine::EncodableMap> currentColorProfile;
    std::vector<engine::EncodableMap> availableColorSpaces;
};

}  // namespace tavrix
