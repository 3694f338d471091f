#pragma once
// The persistent screen id of each display: its EDID numbers (vendor and
// product, then serial, in hexadecimal), or the output's name when the
// display has no EDID. Ids that would repeat get the contextual id appended.

#include "input_relay/platform/display_system.h"

#include <QString>

#include <map>
#include <vector>

namespace tavrix::displayplacer {

std::map<platform::DisplayId, QString> persistentIds(platform::DisplaySystem& displays,
                                                     const std::vector<platform::DisplayId>& ids);

}  // namespace tavrix::displayplacer
