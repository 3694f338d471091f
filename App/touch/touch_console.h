#pragma once
// Console lines of the touch service. Stamped lines read
// "<marker> [HH:mm:ss.SSS] <message>" (no marker: "[HH:mm:ss.SSS] <message>");
// plain lines are written as given. Lines go to stdout unless a test or a
// benchmark installs another sink (an empty sink drops them).

#include <QString>

#include <functional>

namespace tavrix {

class Scheduler;

class TouchConsole {
public:
    using Sink = std::function<void(const QString& line)>;

    explicit TouchConsole(Scheduler& scheduler) : m_scheduler(scheduler) {}

    // Local time of day to the millisecond: HH:mm:ss.SSS.
    QString timestamp() const;
    void stamped(const char* marker, const QString& message) const;
    void plain(const QString& message) const { print(message); }

    // A line as given, without stamp.
    static void print(const QString& line);

    // Replaces the process-wide sink; returns the previous one.
    static Sink setSink(Sink sink);
    static bool enabled();

private:
    Scheduler& m_scheduler;
};

}  // namespace tavrix
