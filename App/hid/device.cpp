#include "App/hid/device.h"

namespace tavrix {

QString Device::toString() const
{
    return QStringLiteral("Device{vendorId: %1, productId: %2, serialNumber: %3, productName: %4, "
                          "devicePath: %5, usagePage: %6, usage: %7}")
        .arg(vendorId)
        .arg(productId)
        .arg(serialNumber, productName, devicePath)
        .arg(usagePage)
        .arg(usage);
}

}  // namespace tavrix
