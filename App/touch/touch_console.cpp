/*
 * Builds and prints the stamped lines. The stamp is worked out only when the console is enabled,
 * and its text is reused for calls within the same millisecond.
 */
#include "App/touch/touch_console.h"

#include "App/core/scheduler.h"

#include <cstdio>

namespace tavrix {

QString TouchConsole::timestamp() const
{
    constexpr int64_t kResyncMs = 1000;
    constexpr int64_t kDayMs = 24 * 3600 * 1000;
    const int64_t mono = m_scheduler.nowMs();
    if (mono == m_lastMono)
        return m_lastText;
    // A negative sync time means the wall clock has not been read yet.
    if (m_syncMono < 0 || mono < m_syncMono || mono - m_syncMono >= kResyncMs) {
        m_syncMsOfDay = m_scheduler.wallClock().time().msecsSinceStartOfDay();
        m_syncMono = mono;
    }
    // The remainder carries the stamp past midnight: synced at 86399900 ms of the day, 250 ms
    // later gives 86400150, printed as 00:00:00.150.
    const int64_t ms = (m_syncMsOfDay + (mono - m_syncMono)) % kDayMs;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", int(ms / 3600000), int(ms / 60000 % 60),
                  int(ms / 1000 % 60), int(ms % 1000));
    m_lastMono = mono;
    m_lastText = QString::fromLatin1(text);
    return m_lastText;
}

void TouchConsole::stamped(const char* marker, const QString& message) const
{
    if (!Console::enabled())
        return;
    QString line;
    if (marker && *marker) {
        line += QString::fromUtf8(marker);
        line += u' ';
    }
    line += u'[';
    line += timestamp();
    line += QStringLiteral("] ");
    line += message;
    Console::print(line);
}

}  // namespace tavrix
