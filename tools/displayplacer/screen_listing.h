#pragma once
// `displayplacer list`: one block per enabled display (ids, type, current
// resolution, rate, depth, scaling, origin, rotation, modes), preceded by
// the command that restores the current arrangement.

#include "input_relay/platform/display_system.h"

#include <QString>

namespace tavrix::displayplacer {

// nullopt when the system cannot list its displays.
std::optional<QString> listScreens(platform::DisplaySystem& displays);

}  // namespace tavrix::displayplacer
