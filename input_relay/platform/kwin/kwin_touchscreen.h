#pragma once
// KWin maps a touchscreen to an output through its input-device interface on
// the session bus: each device at /org/kde/KWin/InputDevice/<sysName>
// (org.kde.KWin.InputDevice) carries its USB vendor and product and a
// writable "outputName"; the manager lists the devices' sysNames.

#include "input_relay/platform/compositor/compositor_display_system.h"
#include "input_relay/platform/kernel_touchscreen.h"

#include <QDBusConnection>
#include <QStringList>

namespace tavrix::platform::kwin {

class KWinTouchscreen : public KernelTouchscreen {
public:
    KWinTouchscreen(QDBusConnection bus, compositor::CompositorDisplaySystem& displays);

    int deviceCount() override;
    // The compositor keeps the touchscreen: it is never switched off here.
    bool setEnabled(bool) override { return false; }
    bool mapToArea(const QRect&, int) override { return false; }
    std::optional<bool> mapToDisplay(uint32_t display) override;
    bool unmap() override;

private:
    // Object paths of the monitor's touch devices.
    QStringList monitorDevices();
    // Sets every device's output and reads it back.
    bool setOutputName(const QString& name);

    QDBusConnection m_bus;
    compositor::CompositorDisplaySystem& m_displays;
};

}  // namespace tavrix::platform::kwin
