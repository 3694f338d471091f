#include "tests/support/fake_hidapi.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace tavrix::test {

namespace {
FakeHid* g_current = nullptr;
}

FakeHid::FakeHid()
{
    if (g_current)
        throw std::logic_error("only one FakeHid at a time");
    g_current = this;
    auto api = std::make_shared<HidApi>();
    api->enumerate = &FakeHid::enumerate;
    api->freeEnumeration = &FakeHid::freeEnumeration;
    api->openPath = &FakeHid::openPath;
    api->open = &FakeHid::open;
    api->setNonblocking = &FakeHid::setNonblocking;
    api->read = &FakeHid::read;
    api->write = &FakeHid::write;
    api->close = &FakeHid::close;
    api->error = &FakeHid::error;
    m_api = std::move(api);
}

FakeHid::~FakeHid()
{
    g_current = nullptr;
}

FakeHid& FakeHid::current()
{
    if (!g_current)
        throw std::logic_error("no FakeHid alive");
    return *g_current;
}

hid_device* FakeHid::newHandle()
{
    // Distinct non-null tokens; the layer never dereferences a handle.
    auto* handle = reinterpret_cast<hid_device*>(static_cast<uintptr_t>(0x1000 * m_nextHandle++));
    handedOut.push_back(handle);
    return handle;
}

hid_device_info* FakeHid::buildEnumeration()
{
    m_records.assign(interfaces.size(), hid_device_info{});
    m_wideTexts.clear();
    m_wideTexts.reserve(interfaces.size() * 2);
    for (size_t i = 0; i < interfaces.size(); ++i) {
        const FakeInterface& in = interfaces[i];
        hid_device_info& out = m_records[i];
        out.vendor_id = in.vendorId;
        out.product_id = in.productId;
        out.usage_page = in.usagePage;
        out.usage = in.usage;
        out.path = in.path ? const_cast<char*>(in.path->c_str()) : nullptr;
        if (in.serialNumber)
            out.serial_number = const_cast<wchar_t*>(m_wideTexts.emplace_back(*in.serialNumber).c_str());
        if (in.productName)
            out.product_string = const_cast<wchar_t*>(m_wideTexts.emplace_back(*in.productName).c_str());
        out.next = i + 1 < interfaces.size() ? &m_records[i + 1] : nullptr;
    }
    return m_records.empty() ? nullptr : &m_records[0];
}

hid_device_info* FakeHid::enumerate(unsigned short, unsigned short)
{
    auto& fake = current();
    ++fake.enumerateCalls;
    return fake.buildEnumeration();
}

void FakeHid::freeEnumeration(hid_device_info*)
{
    ++current().freeCalls;
}

hid_device* FakeHid::openPath(const char* path)
{
    auto& fake = current();
    fake.openPathCalls.emplace_back(path);
    if (fake.openablePaths.count(path))
        return fake.newHandle();
    fake.m_lastError = fake.openError;
    return nullptr;
}

hid_device* FakeHid::open(unsigned short vendorId, unsigned short productId, const wchar_t* serial)
{
    auto& fake = current();
    fake.openByIdsCalls.push_back({vendorId, productId, serial ? std::wstring(serial) : std::wstring()});
    if (fake.openByIdsSucceeds)
        return fake.newHandle();
    fake.m_lastError = fake.openError;
    return nullptr;
}

const wchar_t* FakeHid::error(hid_device*)
{
    return current().m_lastError.empty() ? nullptr : current().m_lastError.c_str();
}

int FakeHid::setNonblocking(hid_device*, int nonblock)
{
    auto& fake = current();
    fake.setNonblockingArgs.push_back(nonblock);
    return fake.setNonblockingResult;
}

int FakeHid::read(hid_device*, unsigned char* data, size_t length)
{
    auto& fake = current();
    fake.readLengths.push_back(length);
    if (fake.inputReports.empty())
        return fake.readResultWhenIdle;
    std::vector<uint8_t> report = std::move(fake.inputReports.front());
    fake.inputReports.pop_front();
    const size_t n = std::min(length, report.size());
    std::memcpy(data, report.data(), n);
    return static_cast<int>(n);
}

int FakeHid::write(hid_device*, const unsigned char* data, size_t length)
{
    auto& fake = current();
    const int n = fake.writeResult ? fake.writeResult(length) : static_cast<int>(length);
    if (n > 0) {
        fake.writes.emplace_back(data, data + n);
        if (fake.onWrite)
            fake.onWrite(fake.writes.back());
    } else {
        fake.writes.emplace_back();
    }
    return n;
}

void FakeHid::close(hid_device* handle)
{
    current().closedHandles.push_back(handle);
}

}  // namespace tavrix::test
