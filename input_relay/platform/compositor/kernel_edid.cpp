/*
 * Finds a connector's EDID in the kernel's DRM folder, taking the first matching card entry whose
 * data can be read and parsed.
 */
#include "input_relay/platform/compositor/kernel_edid.h"

#include <QDir>
#include <QFile>

namespace tavrix::platform::compositor {

std::optional<EdidInfo> kernelEdid(const QString& connector, const QString& drmFolder)
{
    // The name becomes part of a file name pattern, which a slash would break.
    if (connector.isEmpty() || connector.contains(QLatin1Char('/')))
        return std::nullopt;
    const QDir folder(drmFolder);
    // For "DP-1" this matches "card0-DP-1" and "card1-DP-1".
    const QStringList cards = folder.entryList({QStringLiteral("card*-") + connector}, QDir::Dirs | QDir::System);
    for (const QString& card : cards) {
        QFile file(folder.filePath(card + QStringLiteral("/edid")));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The base block and its extensions; a few hundred bytes.
        if (auto edid = parseEdid(file.read(32768)))
            return edid;
    }
    return std::nullopt;
}

}  // namespace tavrix::platform::compositor
