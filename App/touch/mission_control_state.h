#pragma once
// Whether this service opened Mission Control, and the lock that keeps
// three-finger input off for a while after every switch. Shared by the
// three-finger swipe up and the single-finger tap, which both close it.

#include <cstdint>
#include <optional>

namespace tavrix {

struct MissionControlState {
    static constexpr int64_t kSwitchLockMs = 3000;
    static constexpr int64_t kAutoResetMs = 15000;

    bool isActive = false;
    std::optional<int64_t> activatedAt;
    bool lock = false;
    std::optional<int64_t> lockTime;

    void open(int64_t now)
    {
        isActive = true;
        activatedAt = now;
    }
    void markClosed()
    {
        isActive = false;
        activatedAt.reset();
    }
    void lockSwitching(int64_t now)
    {
        lock = true;
        lockTime = now;
    }
    void reset() { *this = MissionControlState{}; }
};

}  // namespace tavrix
