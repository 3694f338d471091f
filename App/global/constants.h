#pragma once
// Application-wide constants: the log folder and the table of known touch
// monitors with its matching rule.

#include "App/model/display_info.h"
#include "App/model/monitor_info.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrix {

class Constants {
public:
    // The documents directory + "/Tavrix/Log" (the current directory when
    // there is no documents directory), created with its parents.
    static QString getLogPath();
    // The rule above for a given documents directory (empty: none known).
    static QString logPathFor(const QString& documentsDir);

    // Built once at first use, never changed.
    static const std::vector<MonitorInfo>& monitorList();
    // The first known monitor whose EDID numbers equal the display's; a
    // display without vendor or product number never matches.
    static std::optional<MonitorInfo> matchMonitor(const DisplayInfo& display);
};

}  // namespace tavrix
