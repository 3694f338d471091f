#pragma once
// Console lines of the touch service. Stamped lines read
// "<marker> [HH:mm:ss.SSS] <message>" (no marker: "[HH:mm:ss.SSS] <message>");
// plain lines are written as given. Lines go to the application console.

#include "App/core/console.h"

#include <QString>

#include <cstdint>

namespace tavrix {

class Scheduler;

class TouchConsole {
public:
    explicit TouchConsole(Scheduler& scheduler) : m_scheduler(scheduler) { }

    // Local time of day to the millisecond: HH:mm:ss.SSS.
    QString timestamp() const;
    void stamped(const char* marker, const QString& message) const;
    void plain(const QString& message) const { Console::print(message); }

private:
    Scheduler& m_scheduler;
    // Reading and converting the local wall clock on every line is costly
    // at a thousand lines a second: the time of day is taken from the wall
    // clock at most once a second and advanced by the monotonic clock.
    mutable int64_t m_syncMono = -1;
    mutable int m_syncMsOfDay = 0;
    mutable int64_t m_lastMono = -1;
    mutable QString m_lastText;
};

}  // namespace tavrix
