#include "App/hid/usb_device.h"

#include "App/core/console.h"
#include "App/hid/device_permission.h"
#include "App/utils/log.h"

#include <mutex>
#include <set>
#include <string>

namespace tavrix {

QString handleText(const hid_device* handle)
{
    return QStringLiteral("0x%1").arg(reinterpret_cast<quintptr>(handle), 0, 16);
}

UsbDevice::UsbDevice(Device info, std::shared_ptr<const HidApi> api)
    : Device(std::move(info)), m_connection(std::make_shared<HidConnection>())
{
    m_connection->api = std::move(api);
}

UsbDevice::~UsbDevice()
{
    close();
}

bool UsbDevice::open(IdFallback fallback)
{
    const auto& api = m_connection->api;
    if (!api || !api->isComplete()) {
        Console::print(QStringLiteral("❌ hidapi 不可用，无法打开HID设备"));
        return false;
    }
    close();  // never leak a handle from an earlier open
    m_openFailure = HidOpenFailure::none;
    bool denied = false;
    if (!devicePath.isEmpty()) {
        Console::print(QStringLiteral("🔧 使用设备路径打开HID设备: ") + devicePath);
        const QByteArray path = devicePath.toUtf8();
        if (hid_device* handle = api->openPath(path.constData())) {
            if (!adopt(handle)) {
                Console::print(QStringLiteral("❌ 设置非阻塞模式失败"));
                return false;
            }
            Console::print(QStringLiteral("✅ 通过设备路径成功打开HID设备"));
            return true;
        }
        denied = openWasDenied(*api, devicePath);
        if (denied)
            reportDenied();
        Console::print(QStringLiteral("❌ 使用路径打开设备失败，回退到VID/PID方式"));
    } else {
        Console::print(QStringLiteral("⚠️ 设备路径为空，使用VID/PID方式打开"));
    }
    if (fallback == IdFallback::onlyThisInterface && idsPickAnotherInterface()) {
        Console::print(QStringLiteral("❌ VID/PID方式会打开同一设备的另一个接口，已放弃"));
        m_openFailure = denied ? HidOpenFailure::denied : HidOpenFailure::failed;
        return false;
    }
    if (openByVidPid())
        return true;
    m_openFailure = denied || openWasDenied(*api, {}) ? HidOpenFailure::denied : HidOpenFailure::failed;
    return false;
}

void UsbDevice::reportDenied() const
{
    // The device scan retries every few seconds: each node is explained once.
    static std::mutex mutex;
    static std::set<QString> reported;
    {
        std::lock_guard lock(mutex);
        if (!reported.insert(devicePath).second)
            return;
    }
    const QString message = permissionDeniedMessage(devicePath);
    Console::print(QStringLiteral("🔒 ") + message);
    Log::w(message);
}

bool UsbDevice::idsPickAnotherInterface() const
{
    const auto& api = m_connection->api;
    const std::wstring serial = serialNumber.toStdWString();
    hid_device_info* head = api->enumerate(vendorId, productId);
    bool another = false;
    // The same choice hid_open makes: the first entry with these ids and serial number.
    for (const hid_device_info* info = head; info; info = info->next) {
        if (info->vendor_id != vendorId || info->product_id != productId || !info->serial_number
            || serial != info->serial_number)
            continue;
        another = info->usage_page != usagePage || info->usage != usage;
        break;
    }
    if (head)
        api->freeEnumeration(head);
    return another;
}

bool UsbDevice::openByVidPid()
{
    // Serial numbers travel as the platform's wide characters, the form
    // hidapi reported them in.
    const std::wstring serial = serialNumber.toStdWString();
    hid_device* handle = m_connection->api->open(vendorId, productId, serial.c_str());
    return handle && adopt(handle);
}

bool UsbDevice::adopt(hid_device* handle)
{
    const auto& api = m_connection->api;
    if (api->setNonblocking(handle, 1) == -1) {
        api->close(handle);
        return false;
    }
    m_connection->handle = handle;
    m_connection->isOpen = true;
    return true;
}

ReadStream UsbDevice::read(size_t readSize, int64_t pollIntervalMs, Scheduler& scheduler) const
{
    return ReadStream(m_connection, readSize, pollIntervalMs, scheduler);
}

HidWriteResult UsbDevice::write(std::span<const uint8_t> bytes)
{
    hid_device* handle = m_connection->handle;
    if (!handle) {
        Console::print(QStringLiteral("❌ HID写入失败: 设备未打开"));
        return HidWriteResult::noHandle;
    }
    size_t written = 0;
    while (m_connection->isOpen && written < bytes.size()) {
        const int n = m_connection->api->write(handle, bytes.data() + written, bytes.size() - written);
        Console::print(QStringLiteral("macos hid write raw:") + handleText(handle) + QStringLiteral(" count: ")
                       + QString::number(n));
        // 0 would never finish the report, so it counts as a failure like -1.
        if (n <= 0)
            return HidWriteResult::failed;
        written += static_cast<size_t>(n);
    }
    return written >= bytes.size() ? HidWriteResult::written : HidWriteResult::failed;
}

void UsbDevice::close()
{
    m_connection->isOpen = false;
    if (hid_device* handle = m_connection->handle) {
        Console::print(QStringLiteral("macos hid close raw: ") + handleText(handle));
        m_connection->api->close(handle);
        m_connection->handle = nullptr;
    }
}

}  // namespace tavrix
