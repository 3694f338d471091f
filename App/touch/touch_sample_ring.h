#pragma once
// The recent touch reports and the decisions taken on them, kept for the live
// touch view: a fixed number of each, the oldest overwritten. While a viewer
// watches, the touch path appends one report per read, so an append is a copy
// into a slot allocated up front: no allocation, no lock (writer and reader
// share the UI thread), no notification. The viewer samples on its own timer.
//
// Entries are addressed by sequence number (0 for the first ever appended);
// a reader keeps the number after the last one it read and asks for what
// came since, which tells it when the ring overtook it.

#include "App/touch/touch_report_decoder.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrix {

template <typename T>
class SequenceRing {
public:
    explicit SequenceRing(size_t capacity) : m_slots(capacity > 0 ? capacity : 1) { }

    void push(const T& value)
    {
        m_slots[size_t(m_end % m_slots.size())] = value;
        ++m_end;
    }
    // Forgets everything kept; numbering goes on.
    void clear() { m_first = m_end; }

    // The oldest sequence still kept, and the one the next push gets.
    uint64_t begin() const
    {
        const uint64_t capacity = m_slots.size();
        const uint64_t overwritten = m_end > capacity ? m_end - capacity : 0;
        return m_first > overwritten ? m_first : overwritten;
    }
    uint64_t end() const { return m_end; }
    bool empty() const { return begin() == m_end; }
    size_t size() const { return size_t(m_end - begin()); }
    size_t capacity() const { return m_slots.size(); }
    // Valid for begin() <= sequence < end().
    const T& at(uint64_t sequence) const { return m_slots[size_t(sequence % m_slots.size())]; }
    const T& newest() const { return at(m_end - 1); }

private:
    std::vector<T> m_slots;
    uint64_t m_end = 0;
    uint64_t m_first = 0;
};

struct TouchSample {
    int64_t atMs = 0;
    TouchContacts contacts;
};

struct TouchDecision {
    enum class Kind {
        gesture,      // a gesture was recognised and caused `action`
        monitorLost,  // the touch interface went away (contacts end unseen)
    };
    int64_t atMs = 0;
    Kind kind = Kind::gesture;
    QString gesture;
    QString action;
};

class TouchSampleRing {
public:
    // More than 5 s of reports even at the 1 ms poll.
    static constexpr size_t kReportCapacity = 8192;
    static constexpr size_t kDecisionCapacity = 512;
    static constexpr int64_t kRateWindowMs = 1000;

    explicit TouchSampleRing(size_t reportCapacity = kReportCapacity, size_t decisionCapacity = kDecisionCapacity)
        : m_reports(reportCapacity), m_decisions(decisionCapacity)
    {
    }

    void addReport(int64_t atMs, const TouchContacts& contacts) { m_reports.push(TouchSample{atMs, contacts}); }
    void addGesture(int64_t atMs, const QString& gesture, const QString& action);
    void addMonitorLost(int64_t atMs);

    const SequenceRing<TouchSample>& reports() const { return m_reports; }
    const SequenceRing<TouchDecision>& decisions() const { return m_decisions; }

    // Reports per second: those that arrived in (nowMs - kRateWindowMs, nowMs].
    int reportRate(int64_t nowMs) const;

private:
    SequenceRing<TouchSample> m_reports;
    SequenceRing<TouchDecision> m_decisions;
};

}  // namespace tavrix
