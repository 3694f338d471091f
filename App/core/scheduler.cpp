#include "App/core/scheduler.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimerEvent>

#include <algorithm>
#include <climits>

#include <unordered_map>

namespace tavrix {

namespace {
Scheduler* g_override = nullptr;
}

Scheduler& Scheduler::instance()
{
    if (g_override)
        return *g_override;
    static QtScheduler qtScheduler;
    return qtScheduler;
}

void Scheduler::setInstance(Scheduler* scheduler)
{
    g_override = scheduler;
}

Timer& Timer::operator=(Timer&& other) noexcept
{
    if (this != &other) {
        cancel();
        m_scheduler = other.m_scheduler;
        m_id = other.m_id;
        other.m_scheduler = nullptr;
        other.m_id = 0;
    }
    return *this;
}

void Timer::cancel()
{
    if (m_scheduler)
        m_scheduler->cancel(m_id);
    m_scheduler = nullptr;
    m_id = 0;
}

// ---- Qt ----

// Timers are plain object timers of one QObject: starting one allocates
// nothing, which matters for the 1 ms device polls that start a timer per read.
struct QtScheduler::Impl : QObject {
    struct Entry {
        TimerId id;
        bool periodic;
        std::function<void()> fn;
    };
    QElapsedTimer clock;
    std::unordered_map<int, Entry> byQtId;      // Qt's timer id -> entry
    std::unordered_map<TimerId, int> qtIdOf;    // our id -> Qt's timer id
    TimerId nextId = 1;

    TimerId start(int64_t ms, bool periodic, std::function<void()> fn)
    {
        const int interval = static_cast<int>(std::clamp<int64_t>(ms, periodic ? 1 : 0, INT32_MAX));
        const int qtId = startTimer(interval, Qt::PreciseTimer);
        if (qtId == 0)
            return 0;
        const TimerId id = nextId++;
        byQtId.emplace(qtId, Entry{id, periodic, std::move(fn)});
        qtIdOf.emplace(id, qtId);
        return id;
    }

    void stop(TimerId id)
    {
        auto it = qtIdOf.find(id);
        if (it == qtIdOf.end())
            return;
        killTimer(it->second);
        byQtId.erase(it->second);
        qtIdOf.erase(it);
    }

    void timerEvent(QTimerEvent* event) override
    {
        auto it = byQtId.find(event->timerId());
        if (it == byQtId.end())
            return;
        if (it->second.periodic) {
            // Copy: the callback may cancel its own timer.
            auto fn = it->second.fn;
            fn();
            return;
        }
        std::function<void()> fn = std::move(it->second.fn);
        stop(it->second.id);
        fn();
    }
};

QtScheduler::QtScheduler() : d(std::make_unique<Impl>())
{
    d->clock.start();
}

QtScheduler::~QtScheduler() = default;

int64_t QtScheduler::nowMs() const
{
    return d->clock.elapsed();
}

QDateTime QtScheduler::wallClock() const
{
    return QDateTime::currentDateTime();
}

TimerId QtScheduler::singleShot(int64_t delayMs, std::function<void()> fn)
{
    return d->start(delayMs, false, std::move(fn));
}

TimerId QtScheduler::periodic(int64_t intervalMs, std::function<void()> fn)
{
    return d->start(intervalMs, true, std::move(fn));
}

void QtScheduler::cancel(TimerId id)
{
    d->stop(id);
}

bool QtScheduler::isActive(TimerId id) const
{
    return d->qtIdOf.count(id) != 0;
}

// ---- virtual time ----

VirtualScheduler::VirtualScheduler(QDateTime wallClockAtZero) : m_wallAtZero(std::move(wallClockAtZero)) {}

TimerId VirtualScheduler::schedule(int64_t delayMs, int64_t interval, std::function<void()> fn, TimerId reuse)
{
    const TimerId id = reuse ? reuse : m_nextId++;
    const auto key = std::make_pair(m_now + std::max<int64_t>(0, delayMs), m_seq++);
    m_queue[key] = id;
    m_timers[id] = {key, Entry{interval, std::move(fn)}};
    return id;
}

TimerId VirtualScheduler::singleShot(int64_t delayMs, std::function<void()> fn)
{
    return schedule(delayMs, 0, std::move(fn));
}

TimerId VirtualScheduler::periodic(int64_t intervalMs, std::function<void()> fn)
{
    const int64_t interval = std::max<int64_t>(1, intervalMs);
    return schedule(interval, interval, std::move(fn));
}

void VirtualScheduler::cancel(TimerId id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    m_queue.erase(it->second.first);
    m_timers.erase(it);
}

bool VirtualScheduler::isActive(TimerId id) const
{
    return m_timers.count(id) != 0;
}

void VirtualScheduler::advance(int64_t ms)
{
    const int64_t target = m_now + std::max<int64_t>(0, ms);
    while (!m_queue.empty() && m_queue.begin()->first.first <= target) {
        const auto key = m_queue.begin()->first;
        const TimerId id = m_queue.begin()->second;
        m_queue.erase(m_queue.begin());
        m_now = key.first;
        auto node = m_timers.extract(id);
        Entry entry = std::move(node.mapped().second);
        if (entry.interval > 0) {
            // Re-arm before running so the callback may cancel its own timer.
            auto fn = entry.fn;
            schedule(entry.interval, entry.interval, std::move(entry.fn), id);
            fn();
        } else {
            entry.fn();
        }
    }
    m_now = target;
}

std::optional<int64_t> VirtualScheduler::nextDueMs() const
{
    if (m_queue.empty())
        return std::nullopt;
    return m_queue.begin()->first.first;
}

int64_t VirtualScheduler::runUntilIdle(int64_t maxMs)
{
    const int64_t start = m_now;
    while (!m_queue.empty()) {
        const int64_t next = m_queue.begin()->first.first;
        if (next - start > maxMs)
            break;
        advance(next - m_now);
    }
    return m_now - start;
}

}  // namespace tavrix
