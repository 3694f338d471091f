#pragma once
// The plugin's console lines: "[yyyy-MM-dd HH:mm:ss.SSS]" in local time,
// followed directly by the message (which starts with a space), on stdout.

#include <QString>

#include <functional>

namespace tavrix::input_relay {

// The current local time as "[2024-05-01 09:30:12.045]".
QString getTimestampString();

// Writes one line: getTimestampString() + message.
void pluginLog(const QString& message);

// Sends every message (without the stamp) to `sink` instead of stdout while
// it lives; used by tests that check which lines an operation writes.
class ScopedPluginLogCapture {
public:
    explicit ScopedPluginLogCapture(std::function<void(const QString&)> sink);
    ~ScopedPluginLogCapture();
    ScopedPluginLogCapture(const ScopedPluginLogCapture&) = delete;
    ScopedPluginLogCapture& operator=(const ScopedPluginLogCapture&) = delete;

private:
    std::function<void(const QString&)> m_previous;
};

}  // namespace tavrix::input_relay
