/*
 * Ties the touchscreen to a monitor by writing GNOME's per-device setting with the gsettings tool.
 * mapToOutput and unmap differ only in the three strings they give to writeOutput, which builds
 * the path and the value text, runs `set`, then confirms with `get`. Writing does not depend on
 * deviceCount: the setting is stored whether or not the device is plugged in.
 */
#include "input_relay/platform/mutter/gnome_touchscreen_setting.h"

#include "input_relay/platform/compositor/kernel_input_devices.h"
#include "input_relay/plugin_log.h"

namespace tavrix::platform::mutter {

namespace {
const QString kSchema = QStringLiteral("org.gnome.desktop.peripherals.touchscreen");
const QString kKey = QStringLiteral("output");
}  // namespace

// Each id is padded to four lower-case hex digits, so 0x1A becomes 001a. The schema and the path
// are joined by a colon, as gsettings expects for relocatable schemas.
QString touchscreenSettingPath(uint16_t vendorId, uint16_t productId)
{
    return QStringLiteral("%1:/org/gnome/desktop/peripherals/touchscreens/%2:%3/")
        .arg(kSchema)
        .arg(vendorId, 4, 16, QLatin1Char('0'))
        .arg(productId, 4, 16, QLatin1Char('0'));
}

QString stringArrayText(const QStringList& strings)
{
    QStringList quoted;
    for (QString text : strings) {
        // Backslashes must be doubled first; in the other order the backslash put before a quote
        // would be doubled too. The text it's becomes 'it\'s'.
        text.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
        quoted << QLatin1Char('\'') + text + QLatin1Char('\'');
    }
    return QLatin1Char('[') + quoted.join(QLatin1String(", ")) + QLatin1Char(']');
}

GnomeTouchscreenSetting::GnomeTouchscreenSetting(ProcessRunner& processes, QString gsettings,
                                                 compositor::CompositorDisplaySystem& displays)
    : CompositorTouchscreen(displays), m_processes(processes), m_gsettings(std::move(gsettings))
{
}

int GnomeTouchscreenSetting::deviceCount()
{
    return compositor::countInputDevices(kMonitorUsbVendorId, kMonitorUsbProductId);
}

bool GnomeTouchscreenSetting::mapToOutput(const compositor::Output& output)
{
    return writeOutput({output.vendor, output.product, output.serial});
}

bool GnomeTouchscreenSetting::unmap()
{
    // Three empty strings keep the array's shape while naming no monitor.
    return writeOutput({QString(), QString(), QString()});
}

bool GnomeTouchscreenSetting::writeOutput(const QStringList& identity)
{
    const QString path = touchscreenSettingPath(kMonitorUsbVendorId, kMonitorUsbProductId);
    const QString value = stringArrayText(identity);
    const ProcessResult set = m_processes.run(m_gsettings, {QStringLiteral("set"), path, kKey, value}, 10000);
    if (!set.started || set.exitCode != 0) {
        input_relay::pluginLog(QStringLiteral(" ❌ gsettings set %1 %2 失败: %3")
                                   .arg(path, value, QString::fromLocal8Bit(set.standardError).trimmed()));
        return false;
    }
    // Success is judged by what the key now holds. The comparison is on text, with the trailing
    // newline trimmed, so the quotes and the ", " separator of stringArrayText have to match what
    // gsettings prints.
    const ProcessResult get = m_processes.run(m_gsettings, {QStringLiteral("get"), path, kKey}, 10000);
    return get.started && get.exitCode == 0 && QString::fromUtf8(get.standardOutput).trimmed() == value;
}

}  // namespace tavrix::platform::mutter
