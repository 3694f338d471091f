/*
 * Finds the monitor's touch devices among KWin's input devices over D-Bus and sets which output
 * they are tied to. Mapping and unmapping both end in setOutputName, the first with the output's
 * connector and the second with an empty name. The device list is looked up again on each call, so
 * a device plugged in later is found without any notification. The D-Bus calls block the calling
 * thread until KWin answers or the timeout passes.
 */
#include "input_relay/platform/kwin/kwin_touchscreen.h"

#include "input_relay/plugin_log.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QRegularExpression>

namespace tavrix::platform::kwin {

namespace {

const QString kService = QStringLiteral("org.kde.KWin");
const QString kManagerPath = QStringLiteral("/org/kde/KWin/InputDevice");
const QString kManagerInterface = QStringLiteral("org.kde.KWin.InputDeviceManager");
const QString kDeviceInterface = QStringLiteral("org.kde.KWin.InputDevice");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// Waits at most five seconds. A failed call gives an invalid QVariant, which the callers'
// conversions turn into 0, false or an empty list, so an unreachable KWin looks like one without
// touch devices.
QVariant property(const QDBusConnection& bus, const QString& path, const QString& interface, const QString& name)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path, kProperties, QStringLiteral("Get"));
    call << interface << name;
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // Properties.Get wraps its result in a D-Bus variant, which has to be unpacked before the
    // value can be converted.
    return reply.arguments().first().value<QDBusVariant>().variant();
}

}  // namespace

KWinTouchscreen::KWinTouchscreen(QDBusConnection bus, compositor::CompositorDisplaySystem& displays)
    : CompositorTouchscreen(displays), m_bus(std::move(bus))
{
}

QStringList KWinTouchscreen::monitorDevices()
{
    QStringList paths;
    const QStringList sysNames =
        property(m_bus, kManagerPath, kManagerInterface, QStringLiteral("devicesSysNames")).toStringList();
    for (const QString& sysName : sysNames) {
        // sysNames are the kernel's "event5": anything else is not a path element.
        if (sysName.isEmpty() || !sysName.contains(QRegularExpression(QStringLiteral("^[A-Za-z0-9_]+$"))))
            continue;
        const QString path = kManagerPath + QLatin1Char('/') + sysName;
        const auto vendor = property(m_bus, path, kDeviceInterface, QStringLiteral("vendor")).toUInt();
        const auto product = property(m_bus, path, kDeviceInterface, QStringLiteral("product")).toUInt();
        const bool touch = property(m_bus, path, kDeviceInterface, QStringLiteral("touch")).toBool();
        // The ids alone are not enough: the touch test leaves out other input devices that carry
        // the same USB identity.
        if (touch && vendor == kMonitorUsbVendorId && product == kMonitorUsbProductId)
            paths << path;
    }
    return paths;
}

int KWinTouchscreen::deviceCount()
{
    return int(monitorDevices().size());
}

bool KWinTouchscreen::mapToOutput(const compositor::Output& output)
{
    return setOutputName(output.connector);
}

bool KWinTouchscreen::unmap()
{
    return setOutputName(QString());
}

bool KWinTouchscreen::setOutputName(const QString& name)
{
    const QStringList devices = monitorDevices();
    // Starts as false when there are no devices, so that mapping nothing does not count as
    // success.
    bool all = !devices.isEmpty();
    for (const QString& path : devices) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, path, kProperties, QStringLiteral("Set"));
        call << kDeviceInterface << QStringLiteral("outputName") << QVariant::fromValue(QDBusVariant(name));
        const QDBusMessage reply = m_bus.call(call, QDBus::Block, 5000);
        // An accepted Set is not taken as proof; the name is read back and compared. This also
        // works for unmap, since Qt treats a null and an empty string as equal.
        const bool set = reply.type() == QDBusMessage::ReplyMessage
            && property(m_bus, path, kDeviceInterface, QStringLiteral("outputName")).toString() == name;
        if (!set)
            input_relay::pluginLog(
                QStringLiteral(" ❌ KWin 触摸屏 %1 无法映射到 \"%2\": %3").arg(path, name, reply.errorMessage()));
        // A failure does not end the loop: with two devices of which the first fails, the second
        // is still set and the result is false.
        all = all && set;
    }
    return all;
}

}  // namespace tavrix::platform::kwin
