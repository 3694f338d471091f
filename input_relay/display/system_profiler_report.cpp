/*
 * Runs the system profiler for its display section, parses the XML it prints, and searches the
 * resulting tree for a string chosen by the caller. The two steps are separate, so one report can
 * be searched several times with different callbacks.
 */
#include "input_relay/display/system_profiler_report.h"

#include "input_relay/display/property_list.h"

namespace tavrix::input_relay {

SystemProfilerReport readDisplayReport(platform::ProcessRunner& processes, int timeoutMs)
{
    SystemProfilerReport report;
    const platform::ProcessResult result =
        processes.run(kSystemProfilerPath, {QStringLiteral("SPDisplaysDataType"), QStringLiteral("-xml")}, timeoutMs);
    if (!result.started) {
        report.error = QStringLiteral("无法启动 %1").arg(kSystemProfilerPath);
        return report;
    }
    QString parseError;
    // The exit code is not consulted; whether the output parses decides the outcome.
    report.plist = parseXmlPropertyList(result.standardOutput, &parseError);
    if (!report.plist)
        report.error = QStringLiteral("无法解析 system_profiler 输出: %1").arg(parseError);
    return report;
}

std::optional<QString> findInDisplayItems(const QVariant& plist,
                                          const std::function<std::optional<QString>(const QVariantMap&)>& pick)
{
    if (plist.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    for (const QVariant& section : plist.toList()) {
        if (section.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariant items = section.toMap().value(QStringLiteral("_items"));
        // A section without "_items" yields an invalid QVariant, which this test passes over too.
        if (items.typeId() != QMetaType::QVariantList)
            continue;
        for (const QVariant& item : items.toList()) {
            if (item.typeId() != QMetaType::QVariantMap)
                continue;
            // An empty optional moves on to the next item, but an empty string counts as an answer
            // and ends the search.
            if (auto found = pick(item.toMap()))
                return found;
        }
    }
    return std::nullopt;
}

}  // namespace tavrix::input_relay
