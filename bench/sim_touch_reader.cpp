#include "bench/sim_touch_reader.h"

#include <hidapi/hidapi.h>  // types only: the library is bound at run time

#include <dlfcn.h>

#include <cstdio>

namespace tavrix::bench {

namespace {
constexpr unsigned short kVendorId = 0x1A86;
constexpr unsigned short kProductId = 0xE5E3;
constexpr unsigned short kTouchUsagePage = 0x0D;
constexpr unsigned short kTouchUsage = 0x04;
}  // namespace

struct SimTouchReader::Api {
    void* library = nullptr;
    decltype(&hid_enumerate) enumerate = nullptr;
    decltype(&hid_free_enumeration) freeEnumeration = nullptr;
    decltype(&hid_open_path) openPath = nullptr;
    decltype(&hid_set_nonblocking) setNonblocking = nullptr;
    decltype(&hid_read) read = nullptr;
    decltype(&hid_close) close = nullptr;

    bool bind(const char* name)
    {
        library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return false;
        auto symbol = [this](const char* name) { return dlsym(library, name); };
        enumerate = reinterpret_cast<decltype(enumerate)>(symbol("hid_enumerate"));
        freeEnumeration = reinterpret_cast<decltype(freeEnumeration)>(symbol("hid_free_enumeration"));
        openPath = reinterpret_cast<decltype(openPath)>(symbol("hid_open_path"));
        setNonblocking = reinterpret_cast<decltype(setNonblocking)>(symbol("hid_set_nonblocking"));
        read = reinterpret_cast<decltype(read)>(symbol("hid_read"));
        close = reinterpret_cast<decltype(close)>(symbol("hid_close"));
        return enumerate && freeEnumeration && openPath && setNonblocking && read && close;
    }
};

SimTouchReader::~SimTouchReader()
{
    if (m_device)
        m_api->close(static_cast<hid_device*>(m_device));
    if (m_api && m_api->library)
        dlclose(m_api->library);
    delete m_api;
}

bool SimTouchReader::open(bool nonBlocking, const char* library)
{
    m_api = new Api;
    if (!m_api->bind(library)) {
        std::fprintf(stderr, "sim touch reader: hidapi could not be bound: %s\n", dlerror());
        return false;
    }
    hid_device_info* devices = m_api->enumerate(kVendorId, kProductId);
    for (hid_device_info* d = devices; d && !m_device; d = d->next)
        if (d->usage_page == kTouchUsagePage && d->usage == kTouchUsage)
            m_device = m_api->openPath(d->path);
    m_api->freeEnumeration(devices);
    if (!m_device) {
        std::fprintf(stderr, "sim touch reader: the touch interface could not be opened\n");
        return false;
    }
    m_api->setNonblocking(static_cast<hid_device*>(m_device), nonBlocking ? 1 : 0);
    return true;
}

int SimTouchReader::read(uint8_t* buffer, size_t size)
{
    return m_api->read(static_cast<hid_device*>(m_device), buffer, size);
}

}  // namespace tavrix::bench
