#pragma once
// One screen-configuration argument:
//   "id:<persistent or contextual id> res:WxH hz:N color_depth:8 enabled:true
//    scaling:on|off origin:(x,y) degree:R"
// Only id is required; fields left out keep the screen's current value.

#include <QString>

#include <optional>
#include <variant>

namespace tavrix::displayplacer {

struct ScreenConfig {
    QString id;
    std::optional<std::pair<int, int>> resolution;
    std::optional<int> hertz;
    std::optional<int> colorDepth;
    std::optional<bool> enabled;
    std::optional<bool> scaling;
    std::optional<std::pair<int, int>> origin;
    std::optional<int> degree;
};

// The parsed configuration, or a message saying what is wrong with it.
std::variant<ScreenConfig, QString> parseScreenConfig(const QString& argument);

}  // namespace tavrix::displayplacer
