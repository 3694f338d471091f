#pragma once
// The OSD state as a flat JSON object of setting names and device values, the
// form of both the state file and the `osd` command's output.

#include "osd_model.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix::monitorsim {

std::string osdToJson(const OsdState& state);

struct OsdJsonResult {
    std::optional<OsdState> state;  // empty when the text is not a usable object
    std::string error;
    // Keys that were ignored or replaced by their factory value.
    std::vector<std::string> warnings;
};

// Settings missing from the text keep their factory value.
OsdJsonResult osdFromJson(std::string_view text);

}  // namespace tavrix::monitorsim
