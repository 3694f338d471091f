#pragma once
// The plugin's console lines: "[yyyy-MM-dd HH:mm:ss.zzz]" in local time,
// followed directly by the message (which starts with a space).

#include <QString>

#include <functional>

#include <time.h>

namespace tavrix::input_relay {

QString getTimestampString();
// Prints getTimestampString() + message as one line on standard output.
void pluginLog(const QString& message);
// Prints the message as it is, without a time stamp.
void pluginPrint(const QString& message);

// A line stamped when it is made and written later: when it is destroyed,
// or before any other line this thread writes in the meantime, so that the
// lines keep the order of what they tell. `message` is built only then. An
// operation makes one to write its line after its event instead of before.
class DeferredPluginLine {
public:
    explicit DeferredPluginLine(std::function<QString()> message);
    ~DeferredPluginLine();
    DeferredPluginLine(const DeferredPluginLine&) = delete;
    DeferredPluginLine& operator=(const DeferredPluginLine&) = delete;

    // Writes the line now (once).
    void write();

private:
    timespec m_stamp{};
    std::function<QString()> m_message;
};

// While it lives, pluginLog hands each message (without the stamp) to `sink`
// instead of printing it; tests use it to check which lines an operation
// writes.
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
