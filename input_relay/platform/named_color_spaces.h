#pragma once
// The system colour spaces every backend can create by name (CoreGraphics'
// names), with their model and number of components.

#include "input_relay/platform/color_system.h"

#include <optional>

namespace tavrix::platform {

std::optional<ColorSpace> namedColorSpace(const QString& systemName);

}  // namespace tavrix::platform
