#pragma once
// Colours on X: the profile a colour manager publishes as the root window's
// _ICC_PROFILE property applies to the displays; without one they are sRGB.

#include "input_relay/platform/color_system.h"

#include <memory>

namespace tavrix::platform {

class X11ColorSystem : public ColorSystem {
public:
    // Uses the display system's connection when it is an X11 one, otherwise
    // opens its own (and reads no profile when that fails).
    explicit X11ColorSystem(DisplaySystem& displays);
    ~X11ColorSystem() override;

    std::optional<ColorSpace> createColorSpace(const QString& systemName) override;
    std::optional<ColorSpace> displayColorSpace(DisplayId display) override;

    // A colour space built from ICC data alone: no system name; model and
    // components from the profile header's data colour space.
    static ColorSpace fromIccProfile(const QByteArray& icc);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace tavrix::platform
