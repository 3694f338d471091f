#pragma once
// Colour spaces as the plugin sees them: system colour spaces by name (the
// CoreGraphics names, e.g. "kCGColorSpaceSRGB"), their model and components,
// ICC data, and the colour space a display currently uses.

#include "input_relay/platform/display_system.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavrix::platform {

// Colour-space model codes (CGColorSpaceModel values).
namespace ColorModel {
inline constexpr int Monochrome = 0;
inline constexpr int RGB = 1;
inline constexpr int CMYK = 2;
inline constexpr int Lab = 3;
inline constexpr int DeviceN = 4;
inline constexpr int Indexed = 5;
inline constexpr int Pattern = 6;
}  // namespace ColorModel

struct ColorSpace {
    QString name;  // system name; empty for a space built from ICC data alone
    int model = ColorModel::RGB;
    int numberOfComponents = 3;
    QByteArray iccData;  // empty: the space carries no ICC data
};

class ColorSystem {
public:
    virtual ~ColorSystem() = default;
    // The system colour space of this name; nullopt when the system knows none.
    virtual std::optional<ColorSpace> createColorSpace(const QString& systemName) = 0;
    // The colour space the display uses now; nullopt for an unknown display.
    virtual std::optional<ColorSpace> displayColorSpace(DisplayId display) = 0;
};

}  // namespace tavrix::platform
