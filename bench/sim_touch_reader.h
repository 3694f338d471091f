#pragma once
// The touch interface of the simulated monitor read the plainest way, for
// the floors TAVRIX is measured against: hidapi (the simulator's, found on
// LD_LIBRARY_PATH, its daemon named by TAVRIX_MONITOR_SIM) bound by hand, the
// interface found by the same USB ids and digitizer usage, nothing else.

#include <cstddef>
#include <cstdint>

namespace tavrix::bench {

class SimTouchReader {
public:
    SimTouchReader() = default;
    SimTouchReader(const SimTouchReader&) = delete;
    SimTouchReader& operator=(const SimTouchReader&) = delete;
    ~SimTouchReader();

    // Binds hidapi (the library by that name or path) and opens the touch
    // interface; false (and a line on stderr) when either fails.
    bool open(bool nonBlocking, const char* library = "libhidapi-hidraw.so.0");
    // hid_read: the report's length, 0 when none was waiting (non-blocking),
    // -1 once the device is gone.
    int read(uint8_t* buffer, size_t size);

private:
    struct Api;
    Api* m_api = nullptr;
    void* m_device = nullptr;
};

}  // namespace tavrix::bench
