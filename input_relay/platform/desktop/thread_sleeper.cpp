/*
 * Blocks the calling thread for fractional milliseconds and reads a clock that wall-time changes
 * do not move.
 */
#include "input_relay/platform/desktop/thread_sleeper.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace tavrix::platform {

void ThreadSleeper::sleepMs(double ms)
{
    // NaN compares false with everything, so the second test alone would let it through.
    if (!std::isfinite(ms) || ms <= 0)
        return;
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

uint64_t ThreadSleeper::monotonicNs() const
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
}

}  // namespace tavrix::platform
