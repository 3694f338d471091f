#pragma once
// An enumerated HID interface that can be opened, read, written and closed.
// It owns its hidapi handle: close() (or destruction) releases it.

#include "App/core/scheduler.h"
#include "App/hid/device.h"
#include "App/hid/hid_connection.h"
#include "App/hid/read_stream.h"

#include <cstdint>
#include <memory>
#include <span>

namespace tavrix {

enum class HidOpenFailure {
    none,    // the last open succeeded (or none was tried)
    denied,  // this user may not open the interface
    failed,  // any other reason
};

enum class HidWriteResult {
    written,   // every byte went out (an empty report writes nothing)
    noHandle,  // the interface is not open; nothing was sent
    failed,    // hid_write failed; the rest of the report was dropped
};

// What opening by ids may open when the path fails. hid_open takes the first
// interface enumeration lists for the ids and serial number, which on a
// composite device can be a sibling interface.
enum class IdFallback {
    any,                // whatever hid_open picks
    onlyThisInterface,  // refused when enumeration lists another interface first
};

class UsbDevice : public Device {
public:
    UsbDevice(Device info, std::shared_ptr<const HidApi> api);
    ~UsbDevice();
    UsbDevice(const UsbDevice&) = delete;
    UsbDevice& operator=(const UsbDevice&) = delete;

    // Opens by path, falling back to vendor id, product id and serial number,
    // and switches to non-blocking reads. Calling it on an open device reopens it.
    bool open(IdFallback fallback = IdFallback::any);
    ReadStream read(size_t readSize, int64_t pollIntervalMs, Scheduler& scheduler = Scheduler::instance()) const;
    HidWriteResult write(std::span<const uint8_t> bytes);
    // Stops the loops and releases the handle; a second call does nothing.
    void close();

    bool isOpen() const { return m_connection->isOpen; }
    bool hasHandle() const { return m_connection->handle != nullptr; }
    // Why the last open() failed.
    HidOpenFailure openFailure() const { return m_openFailure; }

private:
    bool openByVidPid();
    bool idsPickAnotherInterface() const;
    bool adopt(hid_device* handle);
    void reportDenied() const;

    std::shared_ptr<HidConnection> m_connection;
    HidOpenFailure m_openFailure = HidOpenFailure::none;
};

}  // namespace tavrix
