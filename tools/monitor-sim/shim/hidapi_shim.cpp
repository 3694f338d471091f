// hidapi stand-in: the same soname, symbols and structures as the hidraw
// build of hidapi, with every call answered by the monitor-sim daemon whose
// socket TAVRIX_MONITOR_SIM names. Without that variable or without a daemon
// it behaves like a machine with no monitor attached.

#include "core/connection.h"
#include "core/device_description.h"
#include "core/wide_text.h"
#include "core/wire.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <memory>
#include <string>

using namespace tavrix::monitorsim;

namespace {

// How long a call waits for the daemon before giving up.
constexpr int kAnswerTimeoutMs = 3000;

thread_local std::wstring g_lastError;

void setGlobalError(const std::string& text)
{
    g_lastError = wideFromUtf8(text);
}

wchar_t* newWide(const std::string& utf8)
{
    const std::wstring w = wideFromUtf8(utf8);
    auto* out = new wchar_t[w.size() + 1];
    std::wmemcpy(out, w.c_str(), w.size() + 1);
    return out;
}

char* newString(const std::string& s)
{
    auto* out = new char[s.size() + 1];
    std::memcpy(out, s.c_str(), s.size() + 1);
    return out;
}

hid_device_info* newDeviceInfo(const DeviceDescription& d)
{
    auto* info = new hid_device_info{};
    info->path = newString(d.path);
    info->vendor_id = d.vendorId;
    info->product_id = d.productId;
    info->serial_number = newWide(d.serialNumber);
    info->release_number = d.releaseNumber;
    info->manufacturer_string = newWide(d.manufacturer);
    info->product_string = newWide(d.product);
    info->usage_page = d.usagePage;
    info->usage = d.usage;
    info->interface_number = d.interfaceNumber;
    info->next = nullptr;
    info->bus_type = HID_API_BUS_USB;
    return info;
}

void freeDeviceInfo(hid_device_info* info)
{
    delete[] info->path;
    delete[] info->serial_number;
    delete[] info->manufacturer_string;
    delete[] info->product_string;
    delete info;
}

bool connectToDaemon(Connection& conn)
{
    const char* socketPath = std::getenv("TAVRIX_MONITOR_SIM");
    if (!socketPath || !*socketPath) {
        setGlobalError("no simulated monitor: TAVRIX_MONITOR_SIM is not set");
        return false;
    }
    if (!conn.open(socketPath)) {
        setGlobalError(conn.error());
        return false;
    }
    return true;
}

// The daemon's error text from an Error answer, or a generic one.
std::string answerError(const Bytes& answer)
{
    FrameReader r(answer);
    if (r.kind() == Msg::Error)
        if (auto text = r.str())
            return *text;
    return "unexpected answer from the simulator";
}

}  // namespace

struct hid_device_ {
    Connection conn;
    hid_device_info* info = nullptr;
    bool nonBlocking = false;
    bool gone = false;  // unplugged, or the daemon went away
    std::deque<Bytes> reports;
    std::wstring error;

    ~hid_device_()
    {
        if (info)
            freeDeviceInfo(info);
    }

    void fail(const std::string& text) { error = wideFromUtf8(text); }

    void takePushed(const Bytes& payload)
    {
        FrameReader r(payload);
        if (r.kind() == Msg::Unplugged) {
            gone = true;
        } else if (r.kind() == Msg::InputReport) {
            if (auto report = r.bytes())
                reports.push_back(std::move(*report));
        }
    }

    // Takes in everything that has arrived, waiting up to timeoutMs for the
    // first message when nothing is queued.
    void receive(int timeoutMs)
    {
        Bytes payload;
        int wait = timeoutMs;
        while (!gone && conn.isOpen()) {
            const auto got = conn.readFrame(payload, wait);
            if (got == Connection::Read::Timeout)
                return;
            if (got == Connection::Read::Closed) {
                gone = true;
                return;
            }
            takePushed(payload);
            wait = 0;
        }
    }
};

namespace {

hid_device* openWith(const Bytes& request)
{
    auto dev = std::make_unique<hid_device_>();
    if (!connectToDaemon(dev->conn))
        return nullptr;
    auto answer = dev->conn.request(request, kAnswerTimeoutMs);
    if (!answer) {
        setGlobalError(dev->conn.error());
        return nullptr;
    }
    FrameReader r(*answer);
    if (r.kind() != Msg::Opened) {
        setGlobalError(answerError(*answer));
        return nullptr;
    }
    auto description = readDescription(r);
    if (!description) {
        setGlobalError("malformed answer from the simulator");
        return nullptr;
    }
    dev->info = newDeviceInfo(*description);
    setGlobalError("Success");
    return dev.release();
}

int copyWide(const wchar_t* source, wchar_t* string, size_t maxlen)
{
    if (!string || maxlen == 0)
        return -1;
    std::wcsncpy(string, source ? source : L"", maxlen);
    string[maxlen - 1] = L'\0';
    return 0;
}

int unsupported(hid_device* dev)
{
    if (dev)
        dev->fail("not supported by the simulated monitor");
    return -1;
}

}  // namespace

extern "C" {

int hid_init(void)
{
    return 0;
}

int hid_exit(void)
{
    return 0;
}

hid_device_info* hid_enumerate(unsigned short vendor_id, unsigned short product_id)
{
    Connection conn;
    if (!connectToDaemon(conn))
        return nullptr;
    auto answer = conn.request(FrameWriter(Msg::Enumerate).finish(), kAnswerTimeoutMs);
    if (!answer) {
        setGlobalError(conn.error());
        return nullptr;
    }
    FrameReader r(*answer);
    if (r.kind() != Msg::DeviceList) {
        setGlobalError(answerError(*answer));
        return nullptr;
    }
    hid_device_info* head = nullptr;
    hid_device_info** tail = &head;
    const auto count = r.u8().value_or(0);
    for (unsigned i = 0; i < count; ++i) {
        auto d = readDescription(r);
        if (!d) {
            hid_free_enumeration(head);
            setGlobalError("malformed answer from the simulator");
            return nullptr;
        }
        if ((vendor_id != 0 && d->vendorId != vendor_id) || (product_id != 0 && d->productId != product_id))
            continue;
        *tail = newDeviceInfo(*d);
        tail = &(*tail)->next;
    }
    setGlobalError(head ? "Success" : "No HID devices found in the system.");
    return head;
}

void hid_free_enumeration(hid_device_info* devs)
{
    while (devs) {
        hid_device_info* next = devs->next;
        freeDeviceInfo(devs);
        devs = next;
    }
}

hid_device* hid_open(unsigned short vendor_id, unsigned short product_id, const wchar_t* serial_number)
{
    const std::string serial = serial_number ? utf8FromWide(serial_number) : std::string();
    return openWith(FrameWriter(Msg::OpenIds).u16(vendor_id).u16(product_id).str(serial).finish());
}

hid_device* hid_open_path(const char* path)
{
    if (!path) {
        setGlobalError("no path given");
        return nullptr;
    }
    return openWith(FrameWriter(Msg::OpenPath).str(path).finish());
}

int hid_write(hid_device* dev, const unsigned char* data, size_t length)
{
    if (!dev)
        return -1;
    if (!data || length == 0) {
        dev->fail("nothing to write");
        return -1;
    }
    if (dev->gone) {
        dev->fail("the device is no longer connected");
        return -1;
    }
    auto answer = dev->conn.request(FrameWriter(Msg::Write).bytes({data, length}).finish(), kAnswerTimeoutMs,
                                    [dev](const Bytes& pushed) { dev->takePushed(pushed); });
    if (!answer) {
        dev->gone = !dev->conn.isOpen();
        dev->fail(dev->conn.error());
        return -1;
    }
    FrameReader r(*answer);
    if (r.kind() != Msg::Written) {
        dev->fail(answerError(*answer));
        return -1;
    }
    return static_cast<int>(r.u32().value_or(0));
}

int hid_read_timeout(hid_device* dev, unsigned char* data, size_t length, int milliseconds)
{
    if (!dev || !data)
        return -1;
    if (dev->reports.empty())
        dev->receive(milliseconds);
    if (dev->reports.empty()) {
        if (dev->gone) {
            dev->fail("the device is no longer connected");
            return -1;
        }
        return 0;
    }
    const Bytes report = std::move(dev->reports.front());
    dev->reports.pop_front();
    const size_t n = std::min(length, report.size());
    std::memcpy(data, report.data(), n);
    return static_cast<int>(n);
}

int hid_read(hid_device* dev, unsigned char* data, size_t length)
{
    return hid_read_timeout(dev, data, length, dev && dev->nonBlocking ? 0 : -1);
}

int hid_set_nonblocking(hid_device* dev, int nonblock)
{
    if (!dev)
        return -1;
    dev->nonBlocking = nonblock != 0;
    return 0;
}

int hid_send_feature_report(hid_device* dev, const unsigned char*, size_t)
{
    return unsupported(dev);
}

int hid_get_feature_report(hid_device* dev, unsigned char*, size_t)
{
    return unsupported(dev);
}

int hid_get_input_report(hid_device* dev, unsigned char*, size_t)
{
    return unsupported(dev);
}

void hid_close(hid_device* dev)
{
    delete dev;
}

int hid_get_manufacturer_string(hid_device* dev, wchar_t* string, size_t maxlen)
{
    return dev ? copyWide(dev->info->manufacturer_string, string, maxlen) : -1;
}

int hid_get_product_string(hid_device* dev, wchar_t* string, size_t maxlen)
{
    return dev ? copyWide(dev->info->product_string, string, maxlen) : -1;
}

int hid_get_serial_number_string(hid_device* dev, wchar_t* string, size_t maxlen)
{
    return dev ? copyWide(dev->info->serial_number, string, maxlen) : -1;
}

hid_device_info* hid_get_device_info(hid_device* dev)
{
    return dev ? dev->info : nullptr;
}

int hid_get_indexed_string(hid_device* dev, int, wchar_t*, size_t)
{
    return unsupported(dev);
}

const wchar_t* hid_error(hid_device* dev)
{
    if (dev)
        return dev->error.empty() ? L"Success" : dev->error.c_str();
    return g_lastError.empty() ? L"Success" : g_lastError.c_str();
}

const hid_api_version* hid_version(void)
{
    static const hid_api_version version{HID_API_VERSION_MAJOR, HID_API_VERSION_MINOR, HID_API_VERSION_PATCH};
    return &version;
}

const char* hid_version_str(void)
{
    return HID_API_VERSION_STR;
}

}  // extern "C"
