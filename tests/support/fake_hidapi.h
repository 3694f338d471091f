#pragma once
// A scripted stand-in for hidapi behind the HidApi function table: it hands
// out the configured enumeration, opens what it is told to open, serves
// queued input reports and records every call.

#include "App/hid/hidapi_table.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tavrix::test {

struct FakeInterface {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::optional<std::wstring> serialNumber;  // nullopt = null pointer
    std::optional<std::wstring> productName;
    std::optional<std::string> path;
    uint16_t usagePage = 0;
    uint16_t usage = 0;
};

struct OpenByIdsCall {
    uint16_t vendorId;
    uint16_t productId;
    std::wstring serialNumber;
};

class FakeHid {
public:
    FakeHid();  // becomes the table's target until destroyed
    ~FakeHid();
    FakeHid(const FakeHid&) = delete;
    FakeHid& operator=(const FakeHid&) = delete;

    std::shared_ptr<const HidApi> api() const { return m_api; }

    // --- script ---
    std::vector<FakeInterface> interfaces;
    std::set<std::string> openablePaths;
    bool openByIdsSucceeds = false;
    // What hid_error(NULL) reports after a failed open (hidapi's wording).
    std::wstring openError = L"Failed to open a device";
    int setNonblockingResult = 0;
    std::deque<std::vector<uint8_t>> inputReports;
    int readResultWhenIdle = 0;                     // -1 simulates an unplugged device
    std::function<int(size_t length)> writeResult;  // default: writes everything
    // Called with every complete chunk hid_write accepted.
    std::function<void(const std::vector<uint8_t>&)> onWrite;

    // --- record ---
    int enumerateCalls = 0;
    int freeCalls = 0;
    std::vector<std::string> openPathCalls;
    std::vector<OpenByIdsCall> openByIdsCalls;
    std::vector<int> setNonblockingArgs;
    std::vector<size_t> readLengths;
    std::vector<std::vector<uint8_t>> writes;  // one per hid_write call, empty when it failed
    std::vector<hid_device*> closedHandles;
    std::vector<hid_device*> handedOut;

    static FakeHid& current();

private:
    std::shared_ptr<const HidApi> m_api;
    std::vector<hid_device_info> m_records;
    std::vector<std::wstring> m_wideTexts;
    int m_nextHandle = 1;

    hid_device* newHandle();
    hid_device_info* buildEnumeration();

    static hid_device_info* enumerate(unsigned short, unsigned short);
    static void freeEnumeration(hid_device_info*);
    static hid_device* openPath(const char*);
    static hid_device* open(unsigned short, unsigned short, const wchar_t*);
    static int setNonblocking(hid_device*, int);
    static int read(hid_device*, unsigned char*, size_t);
    static int write(hid_device*, const unsigned char*, size_t);
    static void close(hid_device*);
    static const wchar_t* error(hid_device*);

    std::wstring m_lastError;
};

}  // namespace tavrix::test
