#include "input_relay/platform/sim/sim_sleeper.h"

#include <cmath>

namespace tavrix::platform::sim {

void SimSleeper::sleepMs(double ms)
{
    m_pausesMs.push_back(ms);
    // A negative or non-finite pause takes no time, as a real sleep would.
    if (std::isfinite(ms) && ms > 0)
        m_nowNs += static_cast<uint64_t>(std::llround(ms * 1e6));
}

}  // namespace tavrix::platform::sim
