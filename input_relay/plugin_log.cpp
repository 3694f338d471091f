#include "input_relay/plugin_log.h"

#include <QDateTime>
#include <QLocale>

#include <cstdio>
#include <mutex>

namespace tavrix::input_relay {

namespace {
std::mutex& sinkMutex()
{
    static std::mutex m;
    return m;
}
std::function<void(const QString&)>& currentSink()
{
    static std::function<void(const QString&)> sink;
    return sink;
}
}  // namespace

QString getTimestampString()
{
    const QDateTime now = QDateTime::currentDateTime();
    // The C locale formats like en_US_POSIX: ASCII digits, no localised names.
    const QString base = QLocale::c().toString(now, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return QStringLiteral("[%1.%2]").arg(base).arg(now.time().msec(), 3, 10, QLatin1Char('0'));
}

void pluginLog(const QString& message)
{
    {
        std::lock_guard lock(sinkMutex());
        if (currentSink()) {
            currentSink()(message);
            return;
        }
    }
    const QByteArray line = (getTimestampString() + message).toUtf8();
    std::fprintf(stdout, "%s\n", line.constData());
    std::fflush(stdout);
}

ScopedPluginLogCapture::ScopedPluginLogCapture(std::function<void(const QString&)> sink)
{
    std::lock_guard lock(sinkMutex());
    m_previous = std::exchange(currentSink(), std::move(sink));
}

ScopedPluginLogCapture::~ScopedPluginLogCapture()
{
    std::lock_guard lock(sinkMutex());
    currentSink() = std::move(m_previous);
}

}  // namespace tavrix::input_relay
