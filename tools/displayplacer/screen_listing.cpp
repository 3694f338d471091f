/*
 * Gathers what the display system reports into one text: a command that restores the arrangement,
 * then a block for each display with a current mode. A single pass over the displays fills two
 * lists, the blocks and the quoted arguments, which are joined at the end. The arguments use the
 * syntax parseScreenConfig reads, with the ids from persistentIds, so a change to either format
 * must be matched here.
 */
#include "tools/displayplacer/screen_listing.h"

#include "tools/displayplacer/screen_identity.h"

#include <QStringList>

#include <cmath>

namespace tavrix::displayplacer {
namespace {

using platform::DisplayId;
using platform::DisplayMode;

QString size(const DisplayMode& mode)
{
    return QStringLiteral("%1x%2").arg(mode.width).arg(mode.height);
}

// Rounded to whole numbers, because the origin field is parsed as integers only.
QString origin(const platform::DisplayBounds& bounds)
{
    return QStringLiteral("(%1,%2)").arg(std::lround(bounds.x)).arg(std::lround(bounds.y));
}

// A rate as the restore command writes it: to the hundredth, with the
// decimal point, so that the very mode comes back where several round to the
// same whole hertz.
QString rateText(double rate)
{
    // A rate of 60 becomes "60.00"; the point is what makes parseScreenConfig set hertzExact.
    return QString::number(rate, 'f', 2);
}

QString restoreArgument(const QString& id, const DisplayMode& mode, const platform::DisplayBounds& bounds,
                        long rotation)
{
    // Depth and enabled are constants: only a display with a current mode gets this far.
    return QStringLiteral("id:%1 res:%2 hz:%3 color_depth:8 enabled:true scaling:%4 origin:%5 degree:%6")
        .arg(id, size(mode), rateText(mode.refreshRate))
        .arg(mode.isHiDPI() ? QStringLiteral("on") : QStringLiteral("off"), origin(bounds))
        .arg(rotation);
}

}  // namespace

std::optional<QString> listScreens(platform::DisplaySystem& displays)
{
    const auto ids = displays.activeDisplays(32);
    if (!ids)
        return std::nullopt;
    const DisplayId main = displays.mainDisplay();
    // Computed for the whole list before any display is skipped, so each at() below finds its
    // entry, and a display without a mode still counts when repeated ids are told apart.
    const auto persistent = persistentIds(displays, *ids);

    QStringList blocks;
    QStringList restore;
    for (const DisplayId id : *ids) {
        const auto current = displays.currentMode(id);
        if (!current)
            continue;  // not showing anything: not enabled
        const platform::DisplayBounds bounds = displays.bounds(id);
        const long rotation = std::lround(displays.rotation(id));
        const auto screen = displays.screen(id);
        QStringList lines;
        // The + operators bind tighter than <<, so each << adds one complete line.
        lines << QStringLiteral("Persistent screen id: ") + persistent.at(id)
              << QStringLiteral("Contextual screen id: %1").arg(id)
              << QStringLiteral("Serial screen id: s%1").arg(displays.serialNumber(id))
              << QStringLiteral("Type: ")
                + (screen && !screen->name.isEmpty() ? screen->name : QStringLiteral("screen"))
              << QStringLiteral("Resolution: ") + size(*current)
              << QStringLiteral("Hertz: %1").arg(std::lround(current->refreshRate)) << QStringLiteral("Color Depth: 8")
              << QStringLiteral("Scaling: ") + (current->isHiDPI() ? QStringLiteral("on") : QStringLiteral("off"))
              << QStringLiteral("Origin: ") + origin(bounds)
                + (id == main ? QStringLiteral(" - main display") : QString())
              << QStringLiteral("Rotation: %1").arg(rotation) << QStringLiteral("Enabled: true")
              << QStringLiteral("Resolutions for rotation %1:").arg(rotation);
        // If the modes cannot be read, the block just ends after its heading and the display is
        // still listed.
        const auto modes = displays.allModes(id).value_or(std::vector<DisplayMode>{});
        for (size_t k = 0; k < modes.size(); ++k) {
            const DisplayMode& mode = modes[k];
            QString line = QStringLiteral("  mode %1: res:%2 hz:%3 color_depth:8")
                               .arg(k)
                               .arg(size(mode))
                               .arg(std::lround(mode.refreshRate));
            if (mode.isHiDPI())
                line += QStringLiteral(" scaling:on");
            // Compares the mode values rather than the printed text, in which 59.94 and 60 both
            // read "hz:60".
            if (mode == *current)
                line += QStringLiteral(" <-- current mode");
            lines << line;
        }
        blocks << lines.join(QLatin1Char('\n'));
        // The quotes keep the argument whole in a shell, which would otherwise split it at the
        // spaces and interpret the parentheses.
        restore << QLatin1Char('"') + restoreArgument(persistent.at(id), *current, bounds, rotation) + QLatin1Char('"');
    }
    // The restore command comes first, so no display block is followed by
    // another display's mode text.
    return QStringLiteral("Execute the command below to set your screens to the current arrangement:\n\n"
                          "displayplacer ")
        + restore.join(QLatin1Char(' ')) + QStringLiteral("\n\n") + blocks.join(QStringLiteral("\n\n"))
        + QLatin1Char('\n');
}

}  // namespace tavrix::displayplacer
