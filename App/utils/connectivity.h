#pragma once
// Kinds of network connection and the rule that decides whether the
// application can reach the internet.

#include <QList>
#include <QNetworkInterface>

#include <functional>

namespace tavrix {

enum class ConnectionKind { mobile, wifi, ethernet, vpn, bluetooth, other, none };

using ConnectionKinds = QList<ConnectionKind>;
// Reports the current connection kinds; replaceable so the rule can be tested.
using ConnectivitySource = std::function<ConnectionKinds()>;

// True only when a mobile, Wi-Fi or Ethernet connection is present.
bool hasNetwork(const ConnectionKinds& kinds);

// What kind of connection an interface of the given type provides.
ConnectionKind connectionKindOf(QNetworkInterface::InterfaceType type);

// The kinds of the interfaces that are up, running and have an address
// (loopback excluded), each kind once; {none} when there is none.
ConnectionKinds systemConnectivity();

}  // namespace tavrix
