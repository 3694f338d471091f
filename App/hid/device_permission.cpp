#include "App/hid/device_permission.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cwchar>

#include <unistd.h>

namespace tavrix {

namespace {

bool lastErrorSaysDenied(const HidApi& api)
{
    if (!api.error)
        return false;
    const wchar_t* text = api.error(nullptr);
    return text && std::wcsstr(text, L"Permission denied");
}

// The rule as shipped: installed beside the program's prefix, else the copy
// in the source tree the program was built from.
QString udevRuleSource()
{
    for (const char* candidate : {TAVRIX_UDEV_RULE_INSTALLED, TAVRIX_UDEV_RULE_SOURCE}) {
        const QString path = QString::fromUtf8(candidate);
        if (QFileInfo::exists(path))
            return path;
    }
    return QString::fromUtf8(TAVRIX_UDEV_RULE_SOURCE);
}

}  // namespace

bool openWasDenied(const HidApi& api, const QString& devicePath)
{
    if (lastErrorSaysDenied(api))
        return true;
    // The error text may be translated; the node's own permissions are not.
    if (devicePath.isEmpty() || !devicePath.startsWith(QLatin1String("/dev/")))
        return false;
    const QByteArray path = QFile::encodeName(devicePath);
    return ::access(path.constData(), F_OK) == 0 && ::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES;
}

QString udevRuleInstallCommand()
{
    return QStringLiteral(
               "sudo install -m 644 %1 /etc/udev/rules.d/%2 && sudo udevadm trigger --subsystem-match=hidraw")
        .arg(udevRuleSource(), QLatin1String(kUdevRuleFileName));
}

QString permissionDeniedMessage(const QString& devicePath)
{
    return QStringLiteral("the monitor is present but this user may not open %1 (permission denied); "
                          "the udev rule %2 gives the logged-in user access. Install it with: %3")
        .arg(devicePath.isEmpty() ? QStringLiteral("its HID interface") : devicePath, QLatin1String(kUdevRuleFileName),
             udevRuleInstallCommand());
}

}  // namespace tavrix
