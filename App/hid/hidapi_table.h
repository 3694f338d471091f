#pragma once
// The hidapi functions the HID layer uses, as a table of plain function
// pointers. Production fills it by binding the system's hidapi library at run
// time; tests fill it with fakes.

#include <hidapi/hidapi.h>  // types only; the library itself is never linked

#include <QString>

#include <memory>

namespace tavrix {

struct HidApi {
    hid_device_info* (*enumerate)(unsigned short vendorId, unsigned short productId) = nullptr;
    void (*freeEnumeration)(hid_device_info* head) = nullptr;
    hid_device* (*openPath)(const char* path) = nullptr;
    hid_device* (*open)(unsigned short vendorId, unsigned short productId, const wchar_t* serialNumber) = nullptr;
    int (*setNonblocking)(hid_device* device, int nonblock) = nullptr;
    int (*read)(hid_device* device, unsigned char* data, size_t length) = nullptr;
    int (*write)(hid_device* device, const unsigned char* data, size_t length) = nullptr;
    void (*close)(hid_device* device) = nullptr;
    // Optional (older builds and stand-ins may lack it): the last error, of
    // `device` or, for a null device, of the last open.
    const wchar_t* (*error)(hid_device* device) = nullptr;

    // True when every required function is present.
    bool isComplete() const;
};

// Library names tried in order when binding hidapi.
inline constexpr const char* kHidApiLibraryNames[] = {
    "libhidapi-hidraw.so.0",
    "libhidapi-libusb.so.0",
    "libhidapi.so.0",
};

struct HidApiBinding {
    std::shared_ptr<const HidApi> api;  // null when binding failed
    QString error;                      // why it failed; empty on success
};

// Opens the first hidapi library that loads and binds every function. The
// library stays loaded for the life of the process.
HidApiBinding bindHidApi();

}  // namespace tavrix
