#pragma once
// What a Wayland compositor run headless for a test shares with its clients:
// a private session bus, a runtime folder (mode 0700, where the compositor
// puts its socket), a home with its configuration folder, and the compositor
// process, whose output goes to a log in that folder. Nothing of the session
// the test was started from is seen or changed. HeadlessMutter and
// HeadlessKWin say what to run and when it is ready.

#include "tests/support/private_session_bus.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace tavrix::test {

// How starting a compositor went. A test skips only when the compositor is
// not installed; one that is installed and does not come up is a failure.
struct CompositorStart {
    enum class Status { Running, NotInstalled, Failed };
    Status status = Status::Failed;
    QString reason;  // what went wrong, with the end of the compositor's log

    bool running() const { return status == Status::Running; }
    bool notInstalled() const { return status == Status::NotInstalled; }
};

class HeadlessSession {
public:
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;
    ~HeadlessSession();

    // Ends the compositor (SIGTERM, then SIGKILL), then the bus; the folders
    // go with the object.
    void stop();

    bool running() const { return m_compositor.state() == QProcess::Running; }
    // For DBUS_SESSION_BUS_ADDRESS.
    const QString& busAddress() const { return m_bus.address(); }
    // The compositor's socket name inside runtimeDir(), for WAYLAND_DISPLAY.
    const QString& waylandDisplay() const { return m_waylandDisplay; }
    QString runtimeDir() const { return m_dir.filePath(QStringLiteral("run")); }
    QString homeDir() const { return m_dir.filePath(QStringLiteral("home")); }
    // XDG_CONFIG_HOME of the compositor and its clients (mutter's
    // monitors.xml, the keyfile GSettings backend's glib-2.0/settings/keyfile).
    QString configDir() const { return m_dir.filePath(QStringLiteral("home/.config")); }

    // The environment of a program run in this session (TAVRIX, relayctl,
    // displayplacer, kscreen-doctor): the caller's, with the private bus,
    // runtime folder, home and Wayland socket, XDG_SESSION_TYPE=wayland,
    // XDG_CURRENT_DESKTOP of the compositor, QT_QPA_PLATFORM=wayland,
    // GSETTINGS_BACKEND=keyfile (GSettings without a dconf daemon), and no
    // DISPLAY or TAVRIX_PLATFORM, so a program picks its backend the way it
    // does in a real session.
    QProcessEnvironment environment() const;
    // A connection of this object's own to the private bus; not connected
    // before the bus is up.
    QDBusConnection sessionBus() const;
    // Everything the compositor printed so far.
    QByteArray compositorLog() const;

protected:
    HeadlessSession(QString waylandDisplay, QString currentDesktop);

    // Makes the folders and starts the bus; empty, else what failed.
    QString open();
    // Starts the compositor in this session; empty, else what failed.
    QString launch(const QString& program, const QStringList& arguments);
    // Polls `ready` about every 100 ms until it holds; empty, else why it did
    // not (the compositor ended or `timeoutMs` passed).
    QString waitUntil(const std::function<bool()>& ready, int timeoutMs, const QString& what);
    // A folder inside the session's own, made on first use.
    QString privateFolder(const QString& name) const;
    // `failure` and the end of the compositor's log.
    QString withLog(const QString& failure) const;

private:
    QTemporaryDir m_dir;
    PrivateSessionBus m_bus;
    QProcess m_compositor;
    QString m_waylandDisplay;
    QString m_currentDesktop;
    QString m_busConnection;
};

}  // namespace tavrix::test
