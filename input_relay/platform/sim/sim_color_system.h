#pragma once
// Simulated colour spaces: the named system spaces, and per display the
// space it uses (sRGB unless a test or demo gives it another one).

#include "input_relay/platform/color_system.h"

#include <map>

namespace tavrix::platform::sim {

class SimColorSystem : public ColorSystem {
public:
    explicit SimColorSystem(DisplaySystem& displays) : m_displays(displays) { }

    std::optional<ColorSpace> createColorSpace(const QString& systemName) override;
    std::optional<ColorSpace> displayColorSpace(DisplayId display) override;

    void setDisplayColorSpace(DisplayId display, ColorSpace colorSpace);

private:
    DisplaySystem& m_displays;
    std::map<DisplayId, ColorSpace> m_overrides;
};

}  // namespace tavrix::platform::sim
