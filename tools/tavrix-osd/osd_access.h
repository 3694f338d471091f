#pragma once
// Why tavrix-osd could not reach the monitor's OSD interface: none is
// plugged in, this user may not open it, or it would not open.

#include <QString>

namespace tavrix::osdcli {

enum class OsdAccess {
    noMonitor,     // no HID interface of the monitor with the OSD usage
    notPermitted,  // present, but opening it was refused for lack of permission
    openFailed,    // present, but it would not open for another reason
    openable,      // it opens (a retry may succeed)
};

struct OsdAccessReport {
    OsdAccess access = OsdAccess::noMonitor;
    QString message;  // what the tool prints, without its name
};

// Looks for the OSD interface and tries to open it once.
OsdAccessReport probeOsdAccess();

}  // namespace tavrix::osdcli
