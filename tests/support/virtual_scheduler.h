#pragma once
// The scheduler of the tests: virtual time, so a 3 s scan or a 150 ms click
// timer runs in microseconds and every run gives the same result.

#include "App/core/scheduler.h"

#include <QDateTime>

#include <map>
#include <optional>

namespace tavrix {

// Virtual time: nothing runs until the test advances the clock. Timers due at
// the same moment run in the order they were started.
class VirtualScheduler : public Scheduler {
public:
    explicit VirtualScheduler(QDateTime wallClockAtZero = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC));

    int64_t nowMs() const override { return m_now; }
    QDateTime wallClock() const override { return m_wallAtZero.addMSecs(m_now); }
    TimerId singleShot(int64_t delayMs, std::function<void()> fn) override;
    TimerId periodic(int64_t intervalMs, std::function<void()> fn) override;
    void cancel(TimerId id) override;
    bool isActive(TimerId id) const override;

    // Moves the clock forward by ms, running every timer that falls due on
    // the way at its own time (including timers those timers start).
    void advance(int64_t ms);
    // Runs everything due now (posted work, zero delays) without moving the clock.
    void runDue() { advance(0); }
    // Advances until no timer is left or maxMs has passed; returns the time advanced.
    int64_t runUntilIdle(int64_t maxMs = 24LL * 3600 * 1000);
    // When the earliest pending timer falls due; nullopt when none is pending.
    std::optional<int64_t> nextDueMs() const;
    size_t pendingCount() const { return m_timers.size(); }

private:
    struct Entry {
        int64_t interval;  // 0 for one-shot
        std::function<void()> fn;
    };
    // key: (due time, sequence) -> timer id
    std::map<std::pair<int64_t, uint64_t>, TimerId> m_queue;
    std::map<TimerId, std::pair<std::pair<int64_t, uint64_t>, Entry>> m_timers;
    int64_t m_now = 0;
    uint64_t m_seq = 0;
    TimerId m_nextId = 1;
    QDateTime m_wallAtZero;

    TimerId schedule(int64_t delayMs, int64_t interval, std::function<void()> fn, TimerId reuse = 0);
};

}  // namespace tavrix
