#include "input_relay/platform/sim/sim_color_system.h"

#include "input_relay/platform/display_backends.h"
#include "input_relay/platform/named_color_spaces.h"

#include <algorithm>

namespace tavrix::platform::sim {

std::optional<ColorSpace> SimColorSystem::createColorSpace(const QString& systemName)
{
    return namedColorSpace(systemName);
}

std::optional<ColorSpace> SimColorSystem::displayColorSpace(DisplayId display)
{
    const auto active = m_displays.activeDisplays(32);
    if (!active || std::find(active->begin(), active->end(), display) == active->end())
        return std::nullopt;
    if (auto it = m_overrides.find(display); it != m_overrides.end())
        return it->second;
    return namedColorSpace(QStringLiteral("kCGColorSpaceSRGB"));
}

void SimColorSystem::setDisplayColorSpace(DisplayId display, ColorSpace colorSpace)
{
    m_overrides[display] = std::move(colorSpace);
}

}  // namespace tavrix::platform::sim

namespace tavrix::platform {

std::unique_ptr<ColorSystem> createSimColorSystem(DisplaySystem& displays)
{
    return std::make_unique<sim::SimColorSystem>(displays);
}

}  // namespace tavrix::platform
