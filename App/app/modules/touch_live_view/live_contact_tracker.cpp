#include "App/app/modules/touch_live_view/live_contact_tracker.h"

#include <algorithm>

namespace tavrix {

void LiveContactTracker::follow(const SequenceRing<TouchSample>& reports, int64_t nowMs)
{
    // Reports the ring overwrote before this look are gone: start at its oldest.
    for (uint64_t s = std::max(m_next, reports.begin()); s < reports.end(); ++s)
        apply(reports.at(s));
    m_next = reports.end();
    std::erase_if(m_contacts, [nowMs](const auto& entry) {
        const Contact& c = entry.second;
        return !c.down && nowMs - c.liftedAtMs >= kFadeMs;
    });
}

void LiveContactTracker::apply(const TouchSample& report)
{
    for (auto& [id, contact] : m_contacts) {
        const bool present = std::any_of(report.contacts.begin(), report.contacts.end(),
                                         [id = id](const TouchPoint& p) { return p.id == id; });
        if (contact.down && !present) {
            contact.down = false;
            contact.liftedAtMs = report.atMs;
        }
    }
    for (const TouchPoint& p : report.contacts)
        m_contacts[p.id] = Contact{p.x, p.y, true, 0};
}

void LiveContactTracker::clear(const SequenceRing<TouchSample>& reports)
{
    m_contacts.clear();
    m_next = reports.end();
}

std::vector<DrawnContact> LiveContactTracker::drawn(int64_t nowMs) const
{
    std::vector<DrawnContact> result;
    result.reserve(m_contacts.size());
    for (const auto& [id, c] : m_contacts) {
        const double opacity = c.down ? 1.0 : std::clamp(1.0 - double(nowMs - c.liftedAtMs) / kFadeMs, 0.0, 1.0);
        if (opacity > 0.0)
            result.push_back(DrawnContact{id, c.x, c.y, c.down, opacity});
    }
    return result;
}

}  // namespace tavrix
