#include "tools/displayplacer/screen_apply.h"

#include "tools/displayplacer/screen_identity.h"

#include <QStringList>

#include <cmath>

namespace tavrix::displayplacer {
namespace {

namespace DisplayError = platform::DisplayError;
using platform::DisplayId;
using platform::DisplayMode;

struct Plan {
    const ScreenConfig* config = nullptr;
    DisplayId id = 0;
    std::optional<DisplayMode> mode;  // to switch to; none: keep
};

QString describe(const ScreenConfig& c)
{
    QStringList parts;
    if (c.resolution)
        parts << QStringLiteral("res:%1x%2").arg(c.resolution->first).arg(c.resolution->second);
    if (c.hertz)
        parts << QStringLiteral("hz:%1").arg(*c.hertz);
    if (c.colorDepth)
        parts << QStringLiteral("color_depth:%1").arg(*c.colorDepth);
    if (c.scaling)
        parts << QStringLiteral("scaling:%1").arg(*c.scaling ? "on" : "off");
    return parts.join(QLatin1Char(' '));
}

std::optional<DisplayId> findScreen(const QString& wanted, const std::map<DisplayId, QString>& persistent)
{
    for (const auto& [id, name] : persistent)
        if (name == wanted)
            return id;
    for (const auto& [id, name] : persistent)
        if (QString::number(id) == wanted)
            return id;
    return std::nullopt;
}

// The mode with the asked size and rate; the asked scaling is preferred, and
// desktop-usable modes before others.
std::optional<DisplayMode> findMode(const std::vector<DisplayMode>& modes, const DisplayMode& current,
                                    const ScreenConfig& config)
{
    const int width = config.resolution ? config.resolution->first : int(current.width);
    const int height = config.resolution ? config.resolution->second : int(current.height);
    const long hertz = config.hertz ? *config.hertz : std::lround(current.refreshRate);
    const bool scaling = config.scaling.value_or(current.isHiDPI());
    std::optional<DisplayMode> best;
    int bestScore = -1;
    for (const DisplayMode& mode : modes) {
        if (mode.width != width || mode.height != height || std::lround(mode.refreshRate) != hertz)
            continue;
        const int score =
            (mode.isHiDPI() == scaling ? 2 : 0) + (mode.usableForDesktop ? 1 : 0) + (mode == current ? 4 : 0);
        if (score > bestScore) {
            best = mode;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace

ApplyResult applyScreenConfigs(platform::DisplaySystem& displays, const std::vector<ScreenConfig>& configs)
{
    const auto ids = displays.activeDisplays(32);
    if (!ids)
        return {ApplyResult::kRefused, QStringLiteral("the system could not list its screens")};
    const auto persistent = persistentIds(displays, *ids);

    std::vector<Plan> plans;
    for (const ScreenConfig& config : configs) {
        Plan plan;
        plan.config = &config;
        const auto id = findScreen(config.id, persistent);
        if (!id)
            return {ApplyResult::kNotFound,
                    QStringLiteral("Screen ID %1 could not find a connected screen with this id").arg(config.id)};
        plan.id = *id;
        if (config.enabled == false)
            return {ApplyResult::kNotFound,
                    QStringLiteral("Screen ID %1: turning a screen off is not supported").arg(config.id)};
        if (config.colorDepth && *config.colorDepth != 8)
            return {ApplyResult::kNotFound,
                    QStringLiteral("could not find %1 for screen id:%2").arg(describe(config), config.id)};
        if (config.degree && *config.degree != 0 && *config.degree != 90 && *config.degree != 180
            && *config.degree != 270)
            return {ApplyResult::kNotFound,
                    QStringLiteral("could not find degree:%1 for screen id:%2").arg(*config.degree).arg(config.id)};
        if (config.resolution || config.hertz || config.scaling) {
            const auto current = displays.currentMode(*id);
            const auto modes = displays.allModes(*id);
            const auto mode = current && modes ? findMode(*modes, *current, config) : std::nullopt;
            if (!mode)
                return {ApplyResult::kNotFound,
                        QStringLiteral("could not find %1 for screen id:%2").arg(describe(config), config.id)};
            if (!(*mode == *current))
                plan.mode = mode;
        }
        plans.push_back(plan);
    }

    for (const Plan& plan : plans) {
        if (plan.mode) {
            if (const int error = displays.setMode(plan.id, *plan.mode); error != DisplayError::NoError)
                return {ApplyResult::kRefused,
                        QStringLiteral("could not apply res:%1x%2 to screen id:%3 (error %4)")
                            .arg(plan.mode->width)
                            .arg(plan.mode->height)
                            .arg(plan.config->id)
                            .arg(error)};
        }
        if (plan.config->degree && std::lround(displays.rotation(plan.id)) != *plan.config->degree) {
            if (const int error = displays.setRotation(plan.id, *plan.config->degree); error != DisplayError::NoError)
                return {ApplyResult::kRefused,
                        QStringLiteral("could not apply degree:%1 to screen id:%2 (error %3)")
                            .arg(*plan.config->degree)
                            .arg(plan.config->id)
                            .arg(error)};
        }
    }

    std::vector<const Plan*> moves;
    for (const Plan& plan : plans) {
        if (!plan.config->origin)
            continue;
        const platform::DisplayBounds bounds = displays.bounds(plan.id);
        if (std::lround(bounds.x) != plan.config->origin->first || std::lround(bounds.y) != plan.config->origin->second)
            moves.push_back(&plan);
    }
    if (moves.empty())
        return {};
    platform::BeginConfigurationResult begun = displays.beginConfiguration();
    if (!begun.configuration)
        return {ApplyResult::kRefused, QStringLiteral("could not change the arrangement (error %1)").arg(begun.error)};
    for (const Plan* plan : moves) {
        const int error =
            begun.configuration->configureOrigin(plan->id, plan->config->origin->first, plan->config->origin->second);
        if (error != DisplayError::NoError) {
            begun.configuration->cancel();
            return {ApplyResult::kRefused,
                    QStringLiteral("could not move screen id:%1 (error %2)").arg(plan->config->id).arg(error)};
        }
    }
    if (const int error = begun.configuration->complete(true); error != DisplayError::NoError)
        return {ApplyResult::kRefused, QStringLiteral("could not change the arrangement (error %1)").arg(error)};
    return {};
}

}  // namespace tavrix::displayplacer
