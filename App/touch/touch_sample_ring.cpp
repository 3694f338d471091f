#include "App/touch/touch_sample_ring.h"

namespace tavrix {

void TouchSampleRing::addGesture(int64_t atMs, const QString& gesture, const QString& action)
{
    m_decisions.push(TouchDecision{atMs, TouchDecision::Kind::gesture, gesture, action});
}

void TouchSampleRing::addMonitorLost(int64_t atMs)
{
    m_decisions.push(TouchDecision{atMs, TouchDecision::Kind::monitorLost, {}, {}});
}

int TouchSampleRing::reportRate(int64_t nowMs) const
{
    // Newest first: the scan stops at the first report outside the window.
    int count = 0;
    for (uint64_t s = m_reports.end(); s > m_reports.begin(); --s) {
        const int64_t at = m_reports.at(s - 1).atMs;
        if (at <= nowMs - kRateWindowMs)
            break;
        if (at <= nowMs)
            ++count;
    }
    return int(int64_t(count) * 1000 / kRateWindowMs);
}

}  // namespace tavrix
