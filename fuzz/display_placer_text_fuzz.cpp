// libFuzzer target for the display tool's listing: whatever the tool prints, a
// display's block is found only under its own id, what it holds is text of
// the listing (never made up), and a scaling offer is only reported for a
// size and display the listing names.

#include "App/display_tool/display_placer_text.h"
#include "fuzz/fuzz_check.h"

using namespace tavrix::display_tool;
using tavrix::fuzz::require;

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString listing = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // Contextual ids are small numbers counted from 1; 0 asks for a display that is not listed.
    for (const int64_t displayId : {0, 1, 2, 3})
        checkDisplay(listing, displayId);
    return 0;
}
