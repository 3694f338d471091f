#include "input_relay/plugin_log.h"

#include <cstdio>
#include <ctime>
#include <mutex>

#include <time.h>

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

// The C library's local time, as QDateTime::currentDateTime() reads it
// (the zone looked up again on every call, so a changed TZ or zone file
// shows at once), without QDateTime's conversion and QLocale's format
// parsing: those cost about 25 us, and a pointer move after a pause writes
// its line before its event is posted.
QString getTimestampString()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tzset();
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    char text[48];
    const int length = std::snprintf(text, sizeof text, "[%04d-%02d-%02d %02d:%02d:%02d.%03ld]", local.tm_year + 1900,
                                     local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                                     now.tv_nsec / 1000000);
    return QString::fromLatin1(text, length);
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
