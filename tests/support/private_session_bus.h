#pragma once
// A D-Bus session bus of the caller's own: a dbus-daemon listening in a
// folder the caller gives, with no service activation, so nothing of the
// desktop session the caller was started from can answer on it.

#include <QProcess>
#include <QString>

namespace tavrix::test {

class PrivateSessionBus {
public:
    PrivateSessionBus() = default;
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;
    ~PrivateSessionBus();

    // False when dbus-daemon is missing or did not say where it listens.
    bool start(const QString& folder);
    void stop();

    // For DBUS_SESSION_BUS_ADDRESS and QDBusConnection::connectToBus.
    const QString& address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

}  // namespace tavrix::test
