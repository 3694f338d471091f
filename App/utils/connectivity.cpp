#include "App/utils/connectivity.h"

namespace tavrix {

bool hasNetwork(const ConnectionKinds& kinds)
{
    for (ConnectionKind kind : kinds) {
        if (kind == ConnectionKind::mobile || kind == ConnectionKind::wifi || kind == ConnectionKind::ethernet)
            return true;
    }
    return false;
}

ConnectionKind connectionKindOf(QNetworkInterface::InterfaceType type)
{
    switch (type) {
    case QNetworkInterface::Ethernet:
        return ConnectionKind::ethernet;
    case QNetworkInterface::Wifi:
        return ConnectionKind::wifi;
    case QNetworkInterface::Phonet:
    case QNetworkInterface::Ieee80216:  // WiMAX
        return ConnectionKind::mobile;
    case QNetworkInterface::Virtual:  // tun/tap devices carry VPN tunnels
        return ConnectionKind::vpn;
    default:
        return ConnectionKind::other;
    }
}

ConnectionKinds systemConnectivity()
{
    ConnectionKinds kinds;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        const auto flags = iface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
            || flags.testFlag(QNetworkInterface::IsLoopBack) || iface.addressEntries().isEmpty())
            continue;
        const ConnectionKind kind = connectionKindOf(iface.type());
        if (!kinds.contains(kind))
            kinds.append(kind);
    }
    if (kinds.isEmpty())
        kinds.append(ConnectionKind::none);
    return kinds;
}

}  // namespace tavrix
