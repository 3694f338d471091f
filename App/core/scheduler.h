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
        void await_suspend(std::coroutine_handle<> h)
        {
            scheduler.singleShot(ms, [h] { h.resume(); });
        }
        void await_resume() const noexcept { }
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
    Timer(Scheduler& scheduler, TimerId id) : m_scheduler(&scheduler), m_id(id) { }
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

}  // namespace tavrix
