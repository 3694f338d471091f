#include "input_relay/platform/named_color_spaces.h"

namespace tavrix::platform {

std::optional<ColorSpace> namedColorSpace(const QString& systemName)
{
    struct Known {
        const char* name;
        int model;
        int components;
    };
    static const Known kKnown[] = {
        {"kCGColorSpaceSRGB", ColorModel::RGB, 3},
        {"kCGColorSpaceLinearSRGB", ColorModel::RGB, 3},
        {"kCGColorSpaceExtendedSRGB", ColorModel::RGB, 3},
        {"kCGColorSpaceAdobeRGB1998", ColorModel::RGB, 3},
        {"kCGColorSpaceDCIP3", ColorModel::RGB, 3},
        {"kCGColorSpaceDisplayP3", ColorModel::RGB, 3},
        {"kCGColorSpaceITUR_709", ColorModel::RGB, 3},
        {"kCGColorSpaceITUR_2020", ColorModel::RGB, 3},
        {"kCGColorSpaceROMMRGB", ColorModel::RGB, 3},
        {"kCGColorSpaceACESCGLinear", ColorModel::RGB, 3},
        {"kCGColorSpaceGenericRGB", ColorModel::RGB, 3},
        {"kCGColorSpaceGenericRGBLinear", ColorModel::RGB, 3},
        {"kCGColorSpaceGenericGray", ColorModel::Monochrome, 1},
        {"kCGColorSpaceGenericGrayGamma2_2", ColorModel::Monochrome, 1},
        {"kCGColorSpaceGenericCMYK", ColorModel::CMYK, 4},
        {"kCGColorSpaceGenericLab", ColorModel::Lab, 3},
    };
    for (const Known& known : kKnown) {
        if (systemName == QLatin1String(known.name))
            return ColorSpace{QString::fromLatin1(known.name), known.model, known.components, {}};
    }
    return std::nullopt;
}

}  // namespace tavrix::platform
