#pragma once
// Applies screen configurations as a whole: every screen is checked first
// (its id, then a mode with the asked resolution, rate and scaling), and the
// arrangement they make together is checked (screen_arrangement.h); nothing
// changes unless all of it holds. Then modes, rotations and, in one
// arrangement change, origins; the result is read back. When any step fails,
// or the system shows another layout than the one asked for, what was
// already changed is put back.

#include "input_relay/platform/display_system.h"
#include "tools/displayplacer/screen_config.h"

#include <QString>

#include <vector>

namespace tavrix::displayplacer {

struct ApplyResult {
    static constexpr int kApplied = 0;
    // Unknown screen, mode or value, or a layout that would lose windows:
    // nothing changed.
    static constexpr int kNotFound = 2;
    // The system refused a change or did not show what was asked: what had
    // changed was put back (the message says if that failed too).
    static constexpr int kRefused = 3;

    int exitCode = kApplied;
    QString error;  // for standard error
};

ApplyResult applyScreenConfigs(platform::DisplaySystem& displays, const std::vector<ScreenConfig>& configs);

}  // namespace tavrix::displayplacer
