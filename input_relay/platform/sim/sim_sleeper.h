#pragma once
// A sleeper that never blocks: it records each pause and moves a virtual
// monotonic clock forward by it.

#include "input_relay/platform/platform.h"

#include <vector>

namespace tavrix::platform::sim {

class SimSleeper : public Sleeper {
public:
    void sleepMs(double ms) override;
    uint64_t monotonicNs() const override { return m_nowNs; }

    // Moves the clock without a pause (time passing between two calls).
    void advanceNs(uint64_t ns) { m_nowNs += ns; }
    const std::vector<double>& pauses() const { return m_pausesMs; }
    void clearPauses() { m_pausesMs.clear(); }

private:
    uint64_t m_nowNs = 1'000'000'000;  // not zero, so "long ago" differences are real
    std::vector<double> m_pausesMs;
};

}  // namespace tavrix::platform::sim
