#include "tools/tavrix-osd/osd_access.h"

#include "App/hid/device_permission.h"
#include "App/osd/osd_channel.h"

namespace tavrix::osdcli {

OsdAccessReport probeOsdAccess()
{
    const std::shared_ptr<UsbDevice> device = OsdChannel::findOsdDevice();
    if (!device)
        return {OsdAccess::noMonitor,
                QStringLiteral("no monitor found (no HID interface 1a86:e5e3 with the OSD usage)")};
    if (device->open()) {
        device->close();
        return {OsdAccess::openable, QStringLiteral("the monitor's OSD interface opens only now; try again")};
    }
    if (device->openFailure() == HidOpenFailure::denied)
        return {OsdAccess::notPermitted, permissionDeniedMessage(device->devicePath)};
    return {
        OsdAccess::openFailed,
        QStringLiteral("the monitor is present but its OSD interface %1 could not be opened").arg(device->devicePath)};
}

}  // namespace tavrix::osdcli
