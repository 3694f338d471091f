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
    static auto* qtScheduler =
        new QtScheduler;  // lives as long as the process: controllers closed at exit still use it
    return *qtScheduler;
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

// Timers are plain object timers of one QObject: starting a one-shot timer
// allocates nothing. A periodic timer's callback is shared, so that a tick
// (a thousand a second for the touch poll) copies a pointer to keep it alive
// while it runs, not the callback itself.
struct QtScheduler::Impl : QObject {
    struct Entry {
        TimerId id;
        bool periodic;
        std::function<void()> fn;                                // one-shot
        std::shared_ptr<const std::function<void()>> everyTick;  // periodic
    };
    QElapsedTimer clock;
    std::unordered_map<int, Entry> byQtId;    // Qt's timer id -> entry
    std::unordered_map<TimerId, int> qtIdOf;  // our id -> Qt's timer id
    TimerId nextId = 1;

    TimerId start(int64_t ms, bool periodic, std::function<void()> fn)
    {
        const int interval = static_cast<int>(std::clamp<int64_t>(ms, periodic ? 1 : 0, INT32_MAX));
        const int qtId = startTimer(interval, Qt::PreciseTimer);
        if (qtId == 0)
            return 0;
        const TimerId id = nextId++;
        if (periodic)
            byQtId.emplace(qtId, Entry{id, true, {}, std::make_shared<const std::function<void()>>(std::move(fn))});
        else
            byQtId.emplace(qtId, Entry{id, false, std::move(fn), {}});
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
            // Held: the callback may cancel its own timer.
            const auto fn = it->second.everyTick;
            (*fn)();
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

}  // namespace tavrix
