#include "input_relay/plugin_log.h"

#include <QDateTime>
#include <QLocale>

#include <cstdio>
#include <mutex>

namespace tavrix::input_relay {

namespace {
std::mutex& captureMutex()
{
    static std::mutex m;
    return m;
}
std::function<void(const QString&)>& captureSink()
{
    static std::function<void(const QString&)> sink;
    return sink;
}
}  // namespace

QString getTimestampString()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString date = QLocale::c().toString(now, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return QStringLiteral("[%1.%2]").arg(date).arg(now.time().msec(), 3, 10, QLatin1Char('0'));
}

void pluginLog(const QString& message)
{
    {
        std::lock_guard lock(captureMutex());
        if (captureSink()) {
            captureSink()(message);
            return;
        }
    }
    pluginPrint(getTimestampString() + message);
}

void pluginPrint(const QString& message)
{
    const QByteArray line = message.toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

ScopedPluginLogCapture::ScopedPluginLogCapture(std::function<void(const QString&)> sink)
{
    std::lock_guard lock(captureMutex());
    m_previous = std::exchange(captureSink(), std::move(sink));
}

ScopedPluginLogCapture::~ScopedPluginLogCapture()
{
    std::lock_guard lock(captureMutex());
    captureSink() = std::move(m_previous);
}

}  // namespace tavrix::input_relay
