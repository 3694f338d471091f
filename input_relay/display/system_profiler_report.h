#pragma once
// The display report of "/usr/sbin/system_profiler SPDisplaysDataType -xml":
// running it and walking its display items (each top-level dictionary's
// "_items" list, in order). The items are not matched to a display id; the
// first item that answers wins.

#include "input_relay/platform/platform.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace tavrix::input_relay {

inline const QString kSystemProfilerPath = QStringLiteral("/usr/sbin/system_profiler");

struct SystemProfilerReport {
    std::optional<QVariant> plist;  // nullopt: not started, or unparsable output
    QString error;                  // why there is no plist
};

// timeoutMs < 0 waits without a limit.
SystemProfilerReport readDisplayReport(platform::ProcessRunner& processes, int timeoutMs);

// Applies `pick` to each display item in order; the first value it gives is
// the answer. Entries that are not dictionaries are passed over.
std::optional<QString> findInDisplayItems(const QVariant& plist,
                                          const std::function<std::optional<QString>(const QVariantMap&)>& pick);

}  // namespace tavrix::input_relay
