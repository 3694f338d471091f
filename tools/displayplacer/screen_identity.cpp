/*
 * Builds one text id for each display and keeps the ids distinct through a set of those already
 * taken. The order of the ids passed in matters: the first display to claim a text keeps it plain,
 * and a later one with the same text is lengthened.
 */
#include "tools/displayplacer/screen_identity.h"

#include <QRegularExpression>

#include <set>

namespace tavrix::displayplacer {

std::map<platform::DisplayId, QString> persistentIds(platform::DisplaySystem& displays,
                                                     const std::vector<platform::DisplayId>& ids)
{
    std::map<platform::DisplayId, QString> result;
    std::set<QString> taken;
    for (const platform::DisplayId id : ids) {
        const uint32_t vendor = displays.vendorNumber(id), model = displays.modelNumber(id);
        QString persistent;
        if (vendor != 0 || model != 0) {
            // Zero padding fixes the width of each part: vendor 0x10AC, model 0xA0 and serial 1
            // give "10AC00A0-00000001".
            persistent = QStringLiteral("%1%2-%3")
                             .arg(vendor, 4, 16, QLatin1Char('0'))
                             .arg(model, 4, 16, QLatin1Char('0'))
                             .arg(displays.serialNumber(id), 8, 16, QLatin1Char('0'))
                             .toUpper();
        } else {
            const auto screen = displays.screen(id);
            persistent = screen && !screen->name.isEmpty() ? screen->name : QString::number(id);
            // The id travels inside "id:<persistent>" among space-separated fields.
            static const QRegularExpression unsafe(QStringLiteral("[\\s:\"()]"));
            persistent.replace(unsafe, QStringLiteral("_"));
        }
        // insert reports false for a text already taken; a second "DP_1" with id 7 becomes
        // "DP_1-7".
        if (!taken.insert(persistent).second) {
            persistent += QLatin1Char('-') + QString::number(id);
            taken.insert(persistent);
        }
        result[id] = persistent;
    }
    return result;
}

}  // namespace tavrix::displayplacer
