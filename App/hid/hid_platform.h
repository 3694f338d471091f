#pragma once
// The process-wide provider of the HID interface list, and its one
// implementation over hidapi bound at run time.

#include "App/hid/hidapi_table.h"
#include "App/hid/usb_device.h"

#include <memory>
#include <vector>

namespace tavrix {

using DeviceList = std::vector<std::shared_ptr<UsbDevice>>;

class HidPlatform {
public:
    virtual ~HidPlatform() = default;
    // Every HID interface on the machine, in enumeration order.
    virtual DeviceList getDeviceList() = 0;

    // The installed instance, or nullptr before registration.
    static HidPlatform* instance();
    static void setInstance(std::unique_ptr<HidPlatform> platform);
};

// The installed platform's device list; empty (and logged) when none is installed.
DeviceList getDeviceList();

class HidPluginMacOS : public HidPlatform {
public:
    // api may be null (hidapi could not be bound): enumeration then gives nothing.
    explicit HidPluginMacOS(std::shared_ptr<const HidApi> api, QString bindError = {});

    // Binds the system's hidapi and installs the result as the instance.
    static void registerWith();

    DeviceList getDeviceList() override;

private:
    std::shared_ptr<const HidApi> m_api;
    QString m_bindError;
};

}  // namespace tavrix
