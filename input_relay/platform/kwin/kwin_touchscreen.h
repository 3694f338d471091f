#pragma once
// KWin maps a touchscreen to an output through its input-device interface on
// the session bus: each device at /org/kde/KWin/InputDevice/<sysName>
// (org.kde.KWin.InputDevice) carries its USB vendor and product and a
// writable "outputName"; the manager lists the devices' sysNames.

#include "input_relay/platform/compositor/compositor_touchscreen.h"

#include <QDBusConnection>
#include <QStringList>

namespace tavrix::platform::kwin {

class KWinTouchscreen : public compositor::CompositorTouchscreen {
public:
    KWinTouchscreen(QDBusConnection bus, compositor::CompositorDisplaySystem& displays);

    int deviceCount() override;
    bool unmap() override;

protected:
    bool mapToOutput(const compositor::Output& output) override;

private:
    // Object paths of the monitor's touch devices.
    QStringList monitorDevices();
    // Sets every device's output and reads it back.
    bool setOutputName(const QString& name);

    QDBusConnection m_bus;
};

}  // namespace tavrix::platform::kwin
