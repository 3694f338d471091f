#pragma once
// The touch monitor's two HID interfaces on top of FakeHid: the OSD interface
// answers each query with its current value and takes each set. Every write
// is recorded with the virtual time it happened at.

#include "App/core/scheduler.h"
#include "tests/support/fake_hidapi.h"

#include <cstdint>
#include <map>
#include <vector>

namespace tavrix::test {

inline constexpr const char* kTouchPath = "/dev/hidraw1";
inline constexpr const char* kOsdPath = "/dev/hidraw2";

struct TimedWrite {
    int64_t atMs;
    std::vector<uint8_t> bytes;
};

class FakeMonitor {
public:
    FakeMonitor(FakeHid& hid, Scheduler& clock, bool osdOpens = true) : m_hid(hid)
    {
        hid.interfaces = {
            {0x1A86, 0xE5E3, L"T1", L"Touch", kTouchPath, 0x0D, 0x04},
            {0x1A86, 0xE5E3, L"T1", L"Touch", kOsdPath, 0xFF00, 0x01},
        };
        hid.openablePaths = {kTouchPath};
        if (osdOpens)
            hid.openablePaths.insert(kOsdPath);
        hid.onWrite = [this, &clock](const std::vector<uint8_t>& bytes) {
            writes.push_back({clock.nowMs(), bytes});
            if (bytes.size() >= 5 && bytes[2] == 0x2C && values.count(bytes[3]))
                m_hid.inputReports.push_back({0x6A, 0x2C, bytes[3], values[bytes[3]]});
            if (bytes.size() == 7 && bytes[2] == 0x2A)
                values[bytes[3]] = bytes[5];
        };
    }

    // The code byte of every query report written, in order.
    std::vector<uint8_t> queriedCodes() const
    {
        std::vector<uint8_t> codes;
        for (const auto& write : writes) {
            if (write.bytes.size() == 5 && write.bytes[2] == 0x2C)
                codes.push_back(write.bytes[3]);
        }
        return codes;
    }

    std::map<uint8_t, uint8_t> values;
    std::vector<TimedWrite> writes;

private:
    FakeHid& m_hid;
};

}  // namespace tavrix::test
