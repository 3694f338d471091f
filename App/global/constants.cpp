#include "App/global/constants.h"

#include <QDir>
#include <QStandardPaths>

namespace tavrix {

QString Constants::logPathFor(const QString& documentsDir)
{
    const QString base = documentsDir.isEmpty() ? QDir::currentPath() : documentsDir;
    const QString folder = base + "/Tavrix/Log";
    if (!QDir().mkpath(folder))
        qWarning().noquote() << "Could not create the log folder" << folder;
    return folder;
}

QString Constants::getLogPath()
{
    return logPathFor(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

const std::vector<MonitorInfo>& Constants::monitorList()
{
    static const std::vector<MonitorInfo> monitors{
        MonitorInfo{0x1A86, 0xE5E3, 0x1EE4, 0x4140, 1920.0, 1200.0, "KV7"},
    };
    return monitors;
}

std::optional<MonitorInfo> Constants::matchMonitor(const DisplayInfo& display)
{
    if (!display.vendorId || !display.productId)
        return std::nullopt;
    for (const MonitorInfo& monitor : monitorList()) {
        if (monitor.edidVendorId == *display.vendorId && monitor.edidProductId == *display.productId)
            return monitor;
    }
    return std::nullopt;
}

}  // namespace tavrix
