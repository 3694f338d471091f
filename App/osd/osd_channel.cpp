#include "App/osd/osd_channel.h"

#include "App/osd/osd_protocol.h"
#include "App/utils/log.h"

namespace tavrix {

namespace {

QString hexAtLeastTwo(uint16_t value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0'));
}

}  // namespace

OsdChannel::~OsdChannel()
{
    m_subscription.cancel();
}

std::shared_ptr<UsbDevice> OsdChannel::findOsdDevice()
{
    for (auto& device : getDeviceList()) {
        if (device->vendorId == osd::kVendorId && device->productId == osd::kProductId
            && device->usagePage == osd::kUsagePage && device->usage == osd::kUsage) {
            Log::i(QStringLiteral("✅ 找到 _findOsdDevice 设备: ") + hexAtLeastTwo(device->usagePage) + QLatin1Char(':')
                   + hexAtLeastTwo(device->usage));
            return device;
        }
    }
    return nullptr;
}

bool OsdChannel::connect(ReportHandler onReport, LostHandler onLost)
{
    m_subscription.cancel();
    m_initialized = false;
    m_device = findOsdDevice();
    if (!m_device)
        return false;
    m_initialized = m_device->open();
    Log::i(QStringLiteral("deviceOSD open : ") + (m_initialized ? QStringLiteral("true") : QStringLiteral("false")));
    startListening(std::move(onReport), m_initialized ? std::move(onLost) : LostHandler{});
    return m_initialized;
}

void OsdChannel::startListening(ReportHandler onReport, LostHandler onLost)
{
    m_subscription.cancel();
    // The stream ends once: by its done or by its error.
    m_subscription = m_device->read(osd::kReadSize, osd::kPollIntervalMs, m_scheduler)
                         .listen({std::move(onReport), [this, onLost] { streamEnded(onLost); },
                                  [this, onLost](const QString& error) {
                                      Log::e(QStringLiteral("❌ 读取设备数据失败: ") + error);
                                      streamEnded(onLost);
                                  }});
}

void OsdChannel::streamEnded(const LostHandler& onLost)
{
    if (!onLost)
        return;  // an interface that never opened stays as it is
    if (m_device)
        m_device->close();
    m_initialized = false;
    Log::w(QStringLiteral("🔌 OSD接口数据流已结束，已关闭"));
    onLost();
}

std::optional<HidWriteResult> OsdChannel::send(std::span<const uint8_t> report)
{
    if (!m_device)
        return std::nullopt;
    return m_device->write(report);
}

void OsdChannel::close()
{
    m_subscription.cancel();
    if (m_device)
        m_device->close();
    m_initialized = false;
    Log::w(QStringLiteral("deviceOSD close"));
    m_device.reset();
}

}  // namespace tavrix
