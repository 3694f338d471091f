#pragma once
// Package, device and network information.

#include "App/utils/connectivity.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>

#include <optional>

namespace tavrix {

class DeviceUtils {
public:
    // The application's version string.
    static QCoro::Task<QString> getPackInfo();
    // "version", "buildNumber", "appName", "packageName".
    static QCoro::Task<QMap<QString, QString>> getAppInfo();
    // The kernel version; nullopt when the system does not tell.
    static QCoro::Task<std::optional<QString>> getDeviceOsVersion();
    static QCoro::Task<ConnectionKinds> getConnectivity();
    // True when a mobile, Wi-Fi or Ethernet connection is present.
    static QCoro::Task<bool> hasNetwork();

    // Replaces where connection kinds come from; an empty function restores
    // the system's interfaces.
    static void setConnectivitySource(ConnectivitySource source);
};

}  // namespace tavrix
