#pragma once
// One screen-configuration argument:
//   "id:<persistent or contextual id> res:WxH hz:N color_depth:8 enabled:true
//    scaling:on|off origin:(x,y) degree:R"
// Only id is required; fields left out keep the screen's current value.
// Sizes and origins must lie within the largest desktop an arrangement may
// make; a rate may carry a fraction (hz:59.94).

#include <QString>

#include <optional>
#include <variant>

namespace tavrix::displayplacer {

// The largest desktop, in either direction, that an arrangement may make:
// graphics drivers draw no larger one, and no layout of real screens needs it.
inline constexpr int kMaxDesktopExtent = 16384;
// Refresh rates beyond this are no display's.
inline constexpr double kMaxHertz = 1000;

struct ScreenConfig {
    QString id;
    std::optional<std::pair<int, int>> resolution;
    std::optional<double> hertz;
    // Written with a decimal point (hz:59.94, hz:60.00): that very rate is
    // asked for. A whole number asks for any mode that rounds to it.
    bool hertzExact = false;
    std::optional<int> colorDepth;
    std::optional<bool> enabled;
    std::optional<bool> scaling;
    std::optional<std::pair<int, int>> origin;
    std::optional<int> degree;
};

// The parsed configuration, or a message saying what is wrong with it.
std::variant<ScreenConfig, QString> parseScreenConfig(const QString& argument);

}  // namespace tavrix::displayplacer
