#pragma once
// The contacts the live touch view draws, followed from the sampled reports:
// a contact is down while the reports carry its id; once they stop, it stays
// where it was last seen and fades out over kFadeMs. Every report since the
// last look is followed, so a tap that lands and lifts between two looks is
// still seen. When the monitor goes, its contacts vanish at once: they ended
// unseen, and a fade would claim a lift that never came.

#include "App/touch/touch_sample_ring.h"

#include <cstdint>
#include <map>
#include <vector>

namespace tavrix {

struct DrawnContact {
    int id = 0;
    int x = 0;  // panel units, as reported
    int y = 0;
    bool down = false;
    double opacity = 1.0;  // 1 while down, falling to 0 as it fades

    bool operator==(const DrawnContact&) const = default;
};

class LiveContactTracker {
public:
    static constexpr int64_t kFadeMs = 600;

    // Follows the reports appended since the last call, then drops the
    // contacts that have faded out by nowMs.
    void follow(const SequenceRing<TouchSample>& reports, int64_t nowMs);
    // Everything vanishes; the next follow starts at the ring's end.
    void clear(const SequenceRing<TouchSample>& reports);

    // In id order.
    std::vector<DrawnContact> drawn(int64_t nowMs) const;

private:
    struct Contact {
        int x = 0;
        int y = 0;
        bool down = false;
        int64_t liftedAtMs = 0;
    };

    void apply(const TouchSample& report);

    std::map<int, Contact> m_contacts;
    uint64_t m_next = 0;
};

}  // namespace tavrix
