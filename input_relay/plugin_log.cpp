#include "input_relay/plugin_log.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <utility>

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

// Looks the local zone up again when TZ changed, and otherwise at most once
// a minute (a zone file replaced shows within it): tzset() stats the zone
// file, which cost a pointer move after a pause, whose line is written
// before its event is posted, about 20 us.
void refreshLocalZone()
{
    constexpr time_t kZoneFileCheckSeconds = 60;
    static std::mutex mutex;
    static std::string lastTz;
    static time_t lastCheck = 0;
    static bool checked = false;
    const char* tz = std::getenv("TZ");
    const std::string current = tz ? std::string("=") + tz : std::string();
    timespec mono{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &mono);
    std::lock_guard lock(mutex);
    if (checked && current == lastTz && mono.tv_sec - lastCheck < kZoneFileCheckSeconds)
        return;
    tzset();
    checked = true;
    lastTz = current;
    lastCheck = mono.tv_sec;
}

// The C library's local time, as QDateTime::currentDateTime() reads it,
// without QDateTime's conversion and QLocale's format parsing.
QString timestampString(const timespec& now)
{
    refreshLocalZone();
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    char text[48];
    const int length = std::snprintf(text, sizeof text, "[%04d-%02d-%02d %02d:%02d:%02d.%03ld]", local.tm_year + 1900,
                                     local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                                     now.tv_nsec / 1000000);
    return QString::fromLatin1(text, length);
}

timespec realtimeNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

// This thread's line waiting to be written.
thread_local DeferredPluginLine* t_deferred = nullptr;

void writeLine(const timespec& stamp, const QString& message)
{
    {
        std::lock_guard lock(captureMutex());
        if (captureSink()) {
            captureSink()(message);
            return;
        }
    }
    pluginPrint(timestampString(stamp) + message);
}

}  // namespace

QString getTimestampString()
{
    return timestampString(realtimeNow());
}

void pluginLog(const QString& message)
{
    // A line told of something that came first goes first.
    if (t_deferred)
        t_deferred->write();
    writeLine(realtimeNow(), message);
}

DeferredPluginLine::DeferredPluginLine(std::function<QString()> message)
{
    // One waits at a time: an earlier one is written before this one is stamped.
    if (t_deferred)
        t_deferred->write();
    m_stamp = realtimeNow();
    m_message = std::move(message);
    t_deferred = this;
}

DeferredPluginLine::~DeferredPluginLine()
{
    write();
}

void DeferredPluginLine::write()
{
    if (!m_message)
        return;
    if (t_deferred == this)
        t_deferred = nullptr;
    const std::function<QString()> message = std::exchange(m_message, nullptr);
    writeLine(m_stamp, message());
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
