#include "App/hid/device.h"

namespace tavrix {

QString Device::toString() const
{
    // Built in one pass: a USB string such as "%1" must print as itself, not
    // be taken for a placeholder by a later arg().
    return QStringLiteral("Device{vendorId: ") + QString::number(vendorId) + QStringLiteral(", productId: ")
        + QString::number(productId) + QStringLiteral(", serialNumber: ") + serialNumber
        + QStringLiteral(", productName: ") + productName + QStringLiteral(", devicePath: ") + devicePath
        + QStringLiteral(", usagePage: ") + QString::number(usagePage) + QStringLiteral(", usage: ")
        + QString::number(usage) + u'}';
}

}  // namespace tavrix
