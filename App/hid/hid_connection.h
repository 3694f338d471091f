#pragma once
// The open state of one HID interface, shared by its UsbDevice and the read
// streams started from it, so a stream notices a close at its next turn.

#include "App/hid/hidapi_table.h"

#include <QString>

#include <memory>

namespace tavrix {

struct HidConnection {
    std::shared_ptr<const HidApi> api;
    hid_device* handle = nullptr;
    bool isOpen = false;
};

// Text form of a handle for the diagnostic lines.
QString handleText(const hid_device* handle);

}  // namespace tavrix
