#pragma once
// Constructors of the display and colour halves of each backend.

#include "input_relay/platform/color_system.h"
#include "input_relay/platform/display_system.h"

#include <QString>

#include <memory>

namespace tavrix::platform {

// Simulated displays from a JSON fixture file; an empty path gives the
// default layout (main display plus the touch monitor to its right). A
// fixture that cannot be read or parsed gives nullptr (logged).
std::unique_ptr<DisplaySystem> createSimDisplaySystem(const QString& fixturePath = {});
std::unique_ptr<ColorSystem> createSimColorSystem(DisplaySystem& displays);

// XRandR outputs on a connection of its own; nullptr when no X display can be
// opened or the server lacks RandR 1.3.
std::unique_ptr<DisplaySystem> createX11DisplaySystem();
std::unique_ptr<ColorSystem> createX11ColorSystem(DisplaySystem& displays);

}  // namespace tavrix::platform
