#include "tests/support/virtual_scheduler.h"

#include <algorithm>

namespace tavrix {

VirtualScheduler::VirtualScheduler(QDateTime wallClockAtZero) : m_wallAtZero(std::move(wallClockAtZero)) { }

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
