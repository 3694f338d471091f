#include "App/utils/device_utils.h"

#include <QSysInfo>

namespace tavrix {

namespace {
ConnectivitySource g_connectivitySource;
}

QCoro::Task<QString> DeviceUtils::getPackInfo()
{
    co_return QStringLiteral(TAVRIX_VERSION);
}

QCoro::Task<QMap<QString, QString>> DeviceUtils::getAppInfo()
{
    co_return QMap<QString, QString>{
        {"version", QStringLiteral(TAVRIX_VERSION)},
        {"buildNumber", QStringLiteral(TAVRIX_BUILD_NUMBER)},
        {"appName", QStringLiteral(TAVRIX_APP_NAME)},
        {"packageName", QStringLiteral(TAVRIX_PACKAGE_NAME)},
    };
}

QCoro::Task<std::optional<QString>> DeviceUtils::getDeviceOsVersion()
{
    const QString version = QSysInfo::kernelVersion();
    if (version.isEmpty())
        co_return std::nullopt;
    co_return version;
}

QCoro::Task<ConnectionKinds> DeviceUtils::getConnectivity()
{
    co_return g_connectivitySource ? g_connectivitySource() : systemConnectivity();
}

QCoro::Task<bool> DeviceUtils::hasNetwork()
{
    const ConnectionKinds kinds = co_await getConnectivity();
    co_return tavrix::hasNetwork(kinds);
}

void DeviceUtils::setConnectivitySource(ConnectivitySource source)
{
    g_connectivitySource = std::move(source);
}

}  // namespace tavrix
