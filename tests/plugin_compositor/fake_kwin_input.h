#pragma once
// KWin's input devices as it publishes them on the session bus, for a test
// that owns the bus: the manager lists the devices' sysNames, each device
// says its vendor, product and whether it is a touchscreen, and takes an
// output name (written through org.freedesktop.DBus.Properties.Set).

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

namespace tavrix::test {

class FakeKWinInputDevice : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.KWin.InputDevice")
    Q_PROPERTY(bool touch MEMBER touch CONSTANT)
    Q_PROPERTY(quint32 vendor MEMBER vendor CONSTANT)
    Q_PROPERTY(quint32 product MEMBER product CONSTANT)
    Q_PROPERTY(QString outputName MEMBER outputName)
public:
    FakeKWinInputDevice(QString sysName, quint32 vendor, quint32 product, bool touch)
        : sysName(std::move(sysName)), touch(touch), vendor(vendor), product(product)
    {
    }
    QString sysName;
    bool touch;
    quint32 vendor;
    quint32 product;
    QString outputName;
};

class FakeKWinInputManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.KWin.InputDeviceManager")
    Q_PROPERTY(QStringList devicesSysNames READ devicesSysNames CONSTANT)
public:
    explicit FakeKWinInputManager(std::vector<FakeKWinInputDevice*> devices) : devices(std::move(devices)) { }
    QStringList devicesSysNames() const
    {
        QStringList names;
        for (const auto* device : devices)
            names << device->sysName;
        return names;
    }
    // Publishes the manager and its devices as org.kde.KWin on `bus`.
    bool publish(QDBusConnection bus)
    {
        const auto flags = QDBusConnection::ExportAllProperties;
        bool ok = bus.registerObject(QStringLiteral("/org/kde/KWin/InputDevice"), this, flags);
        for (auto* device : devices)
            ok =
                ok && bus.registerObject(QStringLiteral("/org/kde/KWin/InputDevice/") + device->sysName, device, flags);
        return ok && bus.registerService(QStringLiteral("org.kde.KWin"));
    }
    std::vector<FakeKWinInputDevice*> devices;
};

}  // namespace tavrix::test
