#include "App/hid/hid_platform.h"

#include "App/core/console.h"

namespace tavrix {

namespace {

std::unique_ptr<HidPlatform>& installed()
{
    static std::unique_ptr<HidPlatform> platform;
    return platform;
}

QString wideText(const wchar_t* text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

Device deviceFrom(const hid_device_info& info)
{
    Device device;
    device.vendorId = info.vendor_id;
    device.productId = info.product_id;
    device.serialNumber = wideText(info.serial_number);
    device.productName = wideText(info.product_string);
    device.devicePath = info.path ? QString::fromUtf8(info.path) : QString();
    device.usagePage = info.usage_page;
    device.usage = info.usage;
    return device;
}

}  // namespace

HidPlatform* HidPlatform::instance()
{
    return installed().get();
}

void HidPlatform::setInstance(std::unique_ptr<HidPlatform> platform)
{
    installed() = std::move(platform);
}

DeviceList getDeviceList()
{
    if (auto* platform = HidPlatform::instance())
        return platform->getDeviceList();
    Console::print(QStringLiteral("❌ HID平台未注册，无法枚举设备"));
    return {};
}

HidPluginMacOS::HidPluginMacOS(std::shared_ptr<const HidApi> api, QString bindError)
    : m_api(std::move(api)), m_bindError(std::move(bindError))
{
}

void HidPluginMacOS::registerWith()
{
    HidApiBinding binding = bindHidApi();
    if (!binding.api)
        Console::print(QStringLiteral("❌ 无法加载 hidapi: ") + binding.error);
    setInstance(std::make_unique<HidPluginMacOS>(std::move(binding.api), std::move(binding.error)));
}

DeviceList HidPluginMacOS::getDeviceList()
{
    if (!m_api || !m_api->isComplete()) {
        Console::print(QStringLiteral("❌ hidapi 不可用，设备列表为空: ") + m_bindError);
        return {};
    }
    DeviceList devices;
    hid_device_info* head = m_api->enumerate(0, 0);
    for (const hid_device_info* info = head; info; info = info->next)
        devices.push_back(std::make_shared<UsbDevice>(deviceFrom(*info), m_api));
    if (head)
        m_api->freeEnumeration(head);
    return devices;
}

}  // namespace tavrix
