#pragma once
// Applies screen configurations: every screen is checked first (its id, then
// a mode with the asked resolution, rate and scaling), and nothing changes
// unless all of them are found; then modes, rotations and, in one
// arrangement change, origins.

#include "input_relay/platform/display_system.h"
#include "tools/displayplacer/screen_config.h"

#include <QString>

#include <vector>

namespace tavrix::displayplacer {

struct ApplyResult {
    static constexpr int kApplied = 0;
    static constexpr int kNotFound = 2;  // unknown screen, mode or value: nothing changed
    static constexpr int kRefused = 3;   // the system refused a change

    int exitCode = kApplied;
    QString error;  // for standard error
};

ApplyResult applyScreenConfigs(platform::DisplaySystem& displays, const std::vector<ScreenConfig>& configs);

}  // namespace tavrix::displayplacer
