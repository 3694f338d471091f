#include "App/app/services/resolution_list.h"

#include "App/global/constants.h"
#include "App/language/common_utils.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace tavrix::system_display {
namespace {

constexpr int64_t kMaxSide = 16384;

double number(const engine::EncodableMap& map, const char* key)
{
    const engine::EncodableValue* value = map.find(key);
    if (!value)
        throw ConversionError(std::string("display mode without \"") + key + "\"");
    if (const auto real = value->toDouble())
        return *real;
    if (const auto whole = value->toInt())
        return double(*whole);
    throw ConversionError(std::string("display mode \"") + key + "\" is not a number");
}

bool usable(int64_t width, int64_t height, double refreshRate)
{
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return false;
    if (width < 800 || height < 600)
        return false;
    return refreshRate > 20 && refreshRate <= 500;
}

QString sizeKey(int64_t width, int64_t height)
{
    return QString::number(width) + QLatin1Char('x') + QString::number(height);
}

}  // namespace

DisplayModeValue modeFromPluginData(const engine::EncodableMap& map)
{
    return {number(map, "width"), number(map, "height"), number(map, "refreshRate")};
}

QString formatResolutionName(int64_t width, int64_t height, const std::optional<DisplayInfo>& selected,
                             const QLocale& locale)
{
    QString name = QString::number(width) + QStringLiteral(" × ") + QString::number(height);
    if (selected && Constants::matchMonitor(*selected) && width == 1920 && height == 1200)
        name += CommonUtils::isChinese(locale) ? QStringLiteral(" (默认)") : QStringLiteral(" (Default)");
    return name;
}

std::vector<ResolutionEntry> processResolutions(const std::vector<DisplayModeValue>& modes,
                                                const std::optional<DisplayInfo>& selected, const QLocale& locale)
{
    // Kept entries grouped by size in order of first occurrence.
    std::vector<std::vector<ResolutionEntry>> groups;
    std::set<QString> seen;
    for (const DisplayModeValue& mode : modes) {
        const auto width = static_cast<int64_t>(mode.width);
        const auto height = static_cast<int64_t>(mode.height);
        if (!usable(width, height, mode.refreshRate))
            continue;
        const QString key = sizeKey(width, height);
        if (!seen.insert(key + QLatin1Char('@') + QString::number(std::lround(mode.refreshRate))).second)
            continue;
        ResolutionEntry entry{formatResolutionName(width, height, selected, locale), width, height, mode.refreshRate,
                              key};
        const auto group =
            std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.front().resolutionKey == key; });
        if (group == groups.end())
            groups.push_back({std::move(entry)});
        else
            group->push_back(std::move(entry));
    }
    std::vector<ResolutionEntry> result;
    for (auto& group : groups) {
        std::stable_sort(group.begin(), group.end(),
                         [](const auto& a, const auto& b) { return a.refreshRate > b.refreshRate; });
        result.push_back(group.front());
    }
    std::stable_sort(result.begin(), result.end(), [](const ResolutionEntry& a, const ResolutionEntry& b) {
        const int64_t pixelsA = a.width * a.height, pixelsB = b.width * b.height;
        if (pixelsA != pixelsB)
            return pixelsA > pixelsB;
        return a.width > b.width;
    });
    return result;
}

std::optional<int> currentResolutionIndex(std::vector<ResolutionEntry>& resolutions,
                                          const std::optional<DisplayInfo>& selected, const QLocale& locale)
{
    if (!selected || resolutions.empty())
        return std::nullopt;
    const auto width = static_cast<int64_t>(selected->width);
    const auto height = static_cast<int64_t>(selected->height);
    for (size_t i = 0; i < resolutions.size(); ++i)
        if (resolutions[i].width == width && resolutions[i].height == height)
            return int(i);
    resolutions.insert(resolutions.begin(),
                       ResolutionEntry{formatResolutionName(width, height, selected, locale), width, height, 60.0, {}});
    return 0;
}

std::vector<double> processRefreshRates(const std::vector<DisplayModeValue>& modes, int64_t width, int64_t height)
{
    std::set<double> rates;
    for (const DisplayModeValue& mode : modes)
        if (static_cast<int64_t>(mode.width) == width && static_cast<int64_t>(mode.height) == height)
            rates.insert(mode.refreshRate);
    if (rates.empty())
        return {60.0};
    return {rates.begin(), rates.end()};
}

double shownRefreshRate(const std::vector<double>& offered, std::optional<double> actual)
{
    if (actual && std::find(offered.begin(), offered.end(), *actual) != offered.end())
        return *actual;
    if (actual && !offered.empty()) {
        double best = offered.front();
        for (double rate : offered)
            if (std::abs(rate - *actual) < std::abs(best - *actual))
                best = rate;
        return best;
    }
    return offered.empty() ? 60.0 : offered.front();
}

}  // namespace tavrix::system_display
