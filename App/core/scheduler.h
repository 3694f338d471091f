#pragma once
// The one source of time for the application logic: clock readings, delays,
// one-shot and periodic timers, and posted work. Production runs on Qt's event
// loop; tests run in virtual time (VirtualScheduler) so that seconds of timers
// take microseconds and every run gives the same result.

#include <QDateTime>

#include <coroutine>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace tavrix {

using TimerId = uint64_t;

class Scheduler {
public:
    virtual ~Scheduler() = default;

    // Monotonic milliseconds (only differences mean anything).
    virtual int64_t nowMs() const = 0;
    // Wall-clock time, for stamps in logs and saved timestamps.
    virtual QDateTime wallClock() const = 0;

    virtual TimerId singleShot(int64_t delayMs, std::function<void()> fn) = 0;
    // First run after intervalMs, then every intervalMs.
    virtual TimerId periodic(int64_t intervalMs, std::function<void()> fn) = 0;
    // Cancelling an unknown or finished timer does nothing.
    virtual void cancel(TimerId id) = 0;
    virtual bool isActive(TimerId id) const = 0;

    void post(std::function<void()> fn) { singleShot(0, std::move(fn)); }

    // co_await scheduler.delay(ms): resumes the coroutine from the loop after ms.
    struct DelayAwaiter {
        Scheduler& scheduler;
        int64_t ms;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) { scheduler.singleShot(ms, [h] { h.resume(); }); }
        void await_resume() const noexcept {}
    };
    DelayAwaiter delay(int64_t ms) { return DelayAwaiter{*this, ms}; }

    // The scheduler the running program uses (Qt's loop on the UI thread
    // unless a test installed another one).
    static Scheduler& instance();
    static void setInstance(Scheduler* scheduler);  // nullptr restores the default
};

// Owns one timer: cancels it when destroyed or replaced.
class Timer {
public:
    Timer() = default;
    Timer(Scheduler& scheduler, TimerId id) : m_scheduler(&scheduler), m_id(id) {}
    Timer(Timer&& other) noexcept { *this = std::move(other); }
    Timer& operator=(Timer&& other) noexcept;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer() { cancel(); }

    void cancel();
    bool isActive() const { return m_scheduler && m_scheduler->isActive(m_id); }

private:
    Scheduler* m_scheduler = nullptr;
    TimerId m_id = 0;
};

// Timers on the Qt event loop of the thread that created the scheduler.
class QtScheduler : public Scheduler {
public:
    QtScheduler();
    ~QtScheduler() override;
    int64_t nowMs() const override;
    QDateTime wallClock() const override;
    TimerId singleShot(int64_t delayMs, std::function<void()> fn) override;
    TimerId periodic(int64_t intervalMs, std::function<void()> fn) override;
    void cancel(TimerId id) override;
    bool isActive(TimerId id) const override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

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
    size_t pendingCount() const { return m_timers.size(); }
    // When the earliest pending timer falls due; nullopt when none is pending.
    std::optional<int64_t> nextDueMs() const;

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
