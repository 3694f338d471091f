// libFuzzer target for the display tool's text, both ways.
// The listing: whatever the tool prints, a display's block is found only
// under its own id, what it holds is text of the listing (never made up), and
// a scaling offer is only reported for a size and display the listing names.
// The screen arguments (each line read as one): values are accepted only
// within the desktop's bounds, and an arrangement is accepted only when the
// main display sits at (0,0), no screens overlap, the desktop stays within
// its bounds and the given origins keep their distances.

#include "App/display_tool/display_placer_text.h"
#include "fuzz/fuzz_check.h"
#include "tools/displayplacer/screen_arrangement.h"
#include "tools/displayplacer/screen_config.h"

#include <QStringList>

#include <cmath>
#include <map>

using namespace tavrix::display_tool;
using tavrix::fuzz::require;
namespace placer = tavrix::displayplacer;

namespace {

// A value cut from one line of the listing.
void checkCut(const QString& listing, const std::optional<QString>& value, const char* property)
{
    if (value)
        require(listing.contains(*value) && !value->contains(QLatin1Char('\n')), property);
}

void checkScaling(const QString& listing, int64_t displayId, int64_t width, int64_t height)
{
    const std::optional<bool> scaling = resolutionScalingInListing(listing, displayId, width, height);
    if (!scaling)
        return;
    require(listing.contains(QStringLiteral("%1x%2").arg(width).arg(height))
                && listing.contains(QStringLiteral("Contextual screen id: %1").arg(displayId)),
            "a scaling answer needs the size and the display in the listing");
    if (*scaling) {
        const QString lower = listing.toLower();
        require(lower.contains(QLatin1String("scaling:on")) || lower.contains(QLatin1String("scaled")),
                "scaling is offered only where the listing says so");
    }
}

void checkDisplay(const QString& listing, int64_t displayId)
{
    const auto config = parseDisplayPlacerOutput(listing, displayId, [](const QString&) {});
    checkScaling(listing, displayId, 1920, 1080);
    if (!config)
        return;

    require(config->contextualId == displayId, "a block is found only under its own id");
    const QString& id = config->persistentId;
    require(listing.contains(id) && id == id.trimmed(), "the persistent id is trimmed text of the listing");
    require(!id.contains(QLatin1Char(':')) && !id.contains(QLatin1String(" - ")),
            "the persistent id stops at the next field and its comment is cleaned off");
    checkCut(listing, config->serialId, "the serial id is text of the listing");
    checkCut(listing, config->resolution, "the resolution is text of the listing");
    checkCut(listing, config->scaling, "the scaling is text of the listing");
    checkCut(listing, config->origin, "the origin is text of the listing");

    // Its current size, the one most often asked about.
    if (config->resolution) {
        bool wide = false;
        bool high = false;
        const int64_t width = config->resolution->section(QLatin1Char('x'), 0, 0).toLongLong(&wide);
        const int64_t height = config->resolution->section(QLatin1Char('x'), 1, 1).toLongLong(&high);
        if (wide && high)
            checkScaling(listing, displayId, width, height);
    }
}

std::vector<placer::ScreenConfig> screenArguments(const QString& text)
{
    std::vector<placer::ScreenConfig> configs;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const auto parsed = placer::parseScreenConfig(line);
        const auto* config = std::get_if<placer::ScreenConfig>(&parsed);
        if (!config)
            continue;
        const int most = placer::kMaxDesktopExtent;
        if (config->resolution)
            require(config->resolution->first >= 1 && config->resolution->first <= most
                        && config->resolution->second >= 1 && config->resolution->second <= most,
                    "a size is accepted only within the desktop's bounds");
        if (config->origin)
            require(std::abs(config->origin->first) <= most && std::abs(config->origin->second) <= most,
                    "an origin is accepted only within the desktop's bounds");
        if (config->hertz)
            require(std::isfinite(*config->hertz) && *config->hertz >= 0 && *config->hertz <= placer::kMaxHertz,
                    "a rate is accepted only when it is one");
        configs.push_back(*config);
    }
    return configs;
}

// Three screens side by side and below, named by contextual id; what the
// arguments ask of them (the last word for a screen wins).
std::map<tavrix::platform::DisplayId, placer::PlaceChange> changesFor(const std::vector<placer::ScreenConfig>& configs)
{
    std::map<tavrix::platform::DisplayId, placer::PlaceChange> changes;
    for (const placer::ScreenConfig& config : configs) {
        const uint32_t id = config.id.toUInt();
        if (id < 1 || id > 3)
            continue;
        placer::PlaceChange& change = changes[id];
        if (config.resolution) {
            const bool turned = config.degree && (*config.degree == 90 || *config.degree == 270);
            change.size = turned ? std::pair<int64_t, int64_t>(config.resolution->second, config.resolution->first)
                                 : std::pair<int64_t, int64_t>(config.resolution->first, config.resolution->second);
        }
        if (config.origin)
            change.origin = std::pair<int64_t, int64_t>(config.origin->first, config.origin->second);
    }
    return changes;
}

void checkArrangement(const std::vector<placer::ScreenConfig>& configs)
{
    const placer::Arrangement current{{{1, QStringLiteral("1"), 0, 0, 1920, 1080},
                                       {2, QStringLiteral("2"), 1920, 0, 1920, 1200},
                                       {3, QStringLiteral("3"), 0, 1080, 1280, 800}},
                                      1};
    const auto changes = changesFor(configs);
    const auto result = placer::arrangeScreens(current, changes);
    const auto* arranged = std::get_if<placer::Arrangement>(&result);
    if (!arranged)
        return;
    int64_t left = 0, top = 0, right = 0, bottom = 0;
    for (const placer::ScreenPlace& a : arranged->screens) {
        if (a.id == arranged->main)
            require(a.x == 0 && a.y == 0, "the main display is at (0,0)");
        for (const placer::ScreenPlace& b : arranged->screens)
            if (a.id < b.id)
                require(a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y,
                        "accepted screens never overlap");
        left = std::min(left, a.x);
        top = std::min(top, a.y);
        right = std::max(right, a.x + a.width);
        bottom = std::max(bottom, a.y + a.height);
        const auto change = changes.find(a.id);
        if (change == changes.end() || !change->second.origin)
            continue;
        for (const placer::ScreenPlace& b : arranged->screens) {
            const auto other = changes.find(b.id);
            if (other != changes.end() && other->second.origin)
                require(a.x - b.x == change->second.origin->first - other->second.origin->first
                            && a.y - b.y == change->second.origin->second - other->second.origin->second,
                        "given origins keep their distances");
        }
    }
    require(right - left <= placer::kMaxDesktopExtent && bottom - top <= placer::kMaxDesktopExtent,
            "an accepted desktop stays within its bounds");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString listing = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // Contextual ids are small numbers counted from 1; 0 asks for a display that is not listed.
    for (const int64_t displayId : {0, 1, 2, 3})
        checkDisplay(listing, displayId);
    checkArrangement(screenArguments(listing));
    return 0;
}
