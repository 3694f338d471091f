#pragma once
// GNOME maps a touchscreen to a monitor by a per-device setting: the
// relocatable schema org.gnome.desktop.peripherals.touchscreen at
// /org/gnome/desktop/peripherals/touchscreens/VID:PID/, key "output" = the
// monitor's vendor, product and serial as mutter reports them. Without it
// mutter stretches the touchscreen over whichever monitor it guesses, the most
// common complaint of touch-monitor users on GNOME. Written through the
// `gsettings` tool, so the user's own settings backend (dconf) stores it.

#include "input_relay/platform/compositor/compositor_touchscreen.h"
#include "input_relay/platform/platform.h"

#include <QStringList>

namespace tavrix::platform::mutter {

// "org.gnome.desktop.peripherals.touchscreen:/org/gnome/desktop/peripherals/touchscreens/1a86:e5e3/"
QString touchscreenSettingPath(uint16_t vendorId, uint16_t productId);
// The GVariant text of a string array: ['GWD', 'Touch 13', '']
QString stringArrayText(const QStringList& strings);

class GnomeTouchscreenSetting : public compositor::CompositorTouchscreen {
public:
    // `gsettings`: the tool's path, looked up on PATH by the caller.
    GnomeTouchscreenSetting(ProcessRunner& processes, QString gsettings, compositor::CompositorDisplaySystem& displays);

    int deviceCount() override;
    bool unmap() override;

protected:
    bool mapToOutput(const compositor::Output& output) override;

private:
    // Writes the key and reads it back; true when it holds `identity`.
    bool writeOutput(const QStringList& identity);

    ProcessRunner& m_processes;
    QString m_gsettings;
};

}  // namespace tavrix::platform::mutter
