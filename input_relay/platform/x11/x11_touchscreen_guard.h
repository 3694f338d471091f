#pragma once
// Keeps the monitor's kernel touchscreen from staying off when TAVRIX ends
// without switching it on again (kill -9, a crash): a small guard program
// started beside it, whose standard input is a pipe from TAVRIX. Whatever
// ends TAVRIX closes the pipe; the guard then switches on the devices the
// record on the root window names (none, when TAVRIX did it itself) and ends.
// It holds nothing while it waits and leaves nothing behind.

#include <QString>

#include <cstdint>
#include <sys/types.h>

namespace tavrix::platform::x11 {

class TouchscreenGuard {
public:
    // `program`: the guard's path; empty or missing, there is no guard.
    TouchscreenGuard(QString program, uint16_t vendorId, uint16_t productId);
    // Closes the pipe and waits a moment for the guard to end.
    ~TouchscreenGuard();
    TouchscreenGuard(const TouchscreenGuard&) = delete;
    TouchscreenGuard& operator=(const TouchscreenGuard&) = delete;

    // Starts the guard unless it runs; false when it cannot.
    bool ensureRunning();

    // Where TAVRIX's guard program lies: beside the running program.
    static QString besideProgram();

private:
    void reap(int waitMs);

    QString m_program;
    uint16_t m_vendorId;
    uint16_t m_productId;
    pid_t m_pid = -1;
    int m_pipe = -1;  // the write end; the guard reads the other
    bool m_missingReported = false;
};

}  // namespace tavrix::platform::x11
