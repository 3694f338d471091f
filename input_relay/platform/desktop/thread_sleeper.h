#pragma once
// Pauses that block the calling (platform) thread; steady-clock time.

#include "input_relay/platform/platform.h"

namespace tavrix::platform {

class ThreadSleeper : public Sleeper {
public:
    void sleepMs(double ms) override;
    uint64_t monotonicNs() const override;
};

}  // namespace tavrix::platform
