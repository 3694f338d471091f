#include "App/app/modules/touch_live_view/touch_trace_text.h"

#include <QStringList>

namespace tavrix::TouchTraceText {

namespace {

const QString kStampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

QString reportLine(const TouchContacts& contacts)
{
    if (contacts.empty())
        return QStringLiteral("report   none");
    QString line = QStringLiteral("report  ");
    for (const TouchPoint& p : contacts)
        line += QStringLiteral(" %1:(%2,%3)").arg(p.id).arg(p.x).arg(p.y);
    return line;
}

QString decisionLine(const TouchDecision& decision)
{
    if (decision.kind == TouchDecision::Kind::monitorLost)
        return QStringLiteral("monitor lost");
    if (decision.action.isEmpty())
        return QStringLiteral("gesture  ") + decision.gesture;
    return QStringLiteral("gesture  %1 -> %2").arg(decision.gesture, decision.action);
}

// The first sequence of `ring` newer than `sinceMs` (entries are in time order).
template <typename T>
uint64_t firstAfter(const SequenceRing<T>& ring, int64_t sinceMs)
{
    uint64_t s = ring.begin();
    while (s < ring.end() && ring.at(s).atMs <= sinceMs)
        ++s;
    return s;
}

QString plural(qsizetype count, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

}  // namespace

QString format(const TouchSampleRing& ring, const Context& context)
{
    const int64_t since = context.nowMs - context.spanMs;
    const auto& reports = ring.reports();
    const auto& decisions = ring.decisions();
    uint64_t r = firstAfter(reports, since);
    uint64_t d = firstAfter(decisions, since);
    const auto reportCount = qsizetype(reports.end() - r);
    const auto decisionCount = qsizetype(decisions.end() - d);

    // Merged by time; a report goes before a decision of the same moment (it caused it).
    QStringList lines;
    int64_t firstMs = 0;
    while (r < reports.end() || d < decisions.end()) {
        const bool takeReport =
            d == decisions.end() || (r < reports.end() && reports.at(r).atMs <= decisions.at(d).atMs);
        const int64_t at = takeReport ? reports.at(r).atMs : decisions.at(d).atMs;
        if (lines.isEmpty())
            firstMs = at;
        const QString text = takeReport ? reportLine(reports.at(r++).contacts) : decisionLine(decisions.at(d++));
        const QString stamp = QStringLiteral("+") + QString::number(double(at - firstMs) / 1000.0, 'f', 3);
        lines << stamp.rightJustified(8) + QStringLiteral("  ") + text;
    }

    const QString wallEnd = context.wallNow.toString(kStampFormat);
    QString header = QStringLiteral("TAVRIX touch trace: %1, %2 in the %3 s up to %4\n")
                         .arg(plural(reportCount, "report", "reports"), plural(decisionCount, "decision", "decisions"),
                              QString::number(double(context.spanMs) / 1000.0, 'f', 1), wallEnd);
    header += QStringLiteral("display rotation %1°, report rate %2/s").arg(context.rotation).arg(context.reportRate);
    if (lines.isEmpty())
        return header + QStringLiteral("; nothing arrived\n");
    header += QStringLiteral("; times from %1\n")
                  .arg(context.wallNow.addMSecs(firstMs - context.nowMs).toString(kStampFormat));
    return header + lines.join(u'\n') + u'\n';
}

}  // namespace tavrix::TouchTraceText
