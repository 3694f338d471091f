#include "input_relay/platform/compositor/kernel_input_devices.h"

#include <QFile>
#include <QRegularExpression>

namespace tavrix::platform::compositor {

int countInputDevices(uint16_t vendorId, uint16_t productId, const QString& listing)
{
    QFile file(listing);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    // "I: Bus=0003 Vendor=1a86 Product=e5e3 Version=0110", one per device;
    // the listing is a few kilobytes even with dozens of devices.
    static const QRegularExpression identity(QStringLiteral("^I:.*\\bVendor=([0-9a-fA-F]{4}) Product=([0-9a-fA-F]{4})"),
                                             QRegularExpression::MultilineOption);
    const QString text = QString::fromLatin1(file.read(1 << 20));
    int count = 0;
    for (auto match = identity.globalMatch(text); match.hasNext();) {
        const auto found = match.next();
        if (found.captured(1).toUShort(nullptr, 16) == vendorId && found.captured(2).toUShort(nullptr, 16) == productId)
            ++count;
    }
    return count;
}

}  // namespace tavrix::platform::compositor
