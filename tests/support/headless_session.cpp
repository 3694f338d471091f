#include "tests/support/headless_session.h"

#include "tests/support/child_process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <utility>

namespace tavrix::test {

namespace {

constexpr int kPollMs = 100;
constexpr qint64 kLogTailBytes = 4000;

}  // namespace

HeadlessSession::HeadlessSession(QString waylandDisplay, QString currentDesktop)
    : m_waylandDisplay(std::move(waylandDisplay)),
      m_currentDesktop(std::move(currentDesktop)),
      m_busConnection(QStringLiteral("tavrix-headless-%1").arg(reinterpret_cast<quintptr>(this)))
{
}

HeadlessSession::~HeadlessSession()
{
    stop();
}

QString HeadlessSession::open()
{
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder: ") + m_dir.errorString();
    // A runtime folder anyone else could enter is refused by Wayland clients.
    const QString run = runtimeDir();
    if (!QDir().mkpath(run) || !QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QStringLiteral("cannot make the runtime folder ") + run;
    // mutter does not create its configuration folder: without it a kept
    // layout is applied but never written.
    if (!QDir().mkpath(configDir()))
        return QStringLiteral("cannot make the configuration folder ") + configDir();
    if (!m_bus.start(privateFolder(QStringLiteral("bus"))))
        return QStringLiteral("the private session bus did not start (is dbus-daemon installed?)");
    return {};
}

QString HeadlessSession::launch(const QString& program, const QStringList& arguments)
{
    QProcessEnvironment environment = this->environment();
    // The compositor serves these; it is not a client of another one, and
    // KWin picks its own Qt platform.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    m_compositor.setProcessEnvironment(environment);
    m_compositor.setWorkingDirectory(homeDir());
    m_compositor.setProcessChannelMode(QProcess::MergedChannels);
    m_compositor.setStandardOutputFile(m_dir.filePath(QStringLiteral("compositor.log")));
    m_compositor.start(program, arguments);
    if (!m_compositor.waitForStarted(5000))
        return program + QStringLiteral(" did not start: ") + m_compositor.errorString();
    return {};
}

QString HeadlessSession::waitUntil(const std::function<bool()>& ready, int timeoutMs, const QString& what)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!ready()) {
        if (deadline.hasExpired())
            return withLog(QStringLiteral("no %1 after %2 ms").arg(what).arg(timeoutMs));
        // The pause between polls, cut short when the compositor ends.
        if (m_compositor.state() == QProcess::NotRunning || m_compositor.waitForFinished(kPollMs))
            return withLog(
                QStringLiteral("the compositor ended (exit code %1) before %2").arg(m_compositor.exitCode()).arg(what));
    }
    return {};
}

void HeadlessSession::stop()
{
    QDBusConnection::disconnectFromBus(m_busConnection);
    endChildProcess(m_compositor);
    m_bus.stop();
}

QProcessEnvironment HeadlessSession::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "TAVRIX_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    const QString home = homeDir();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir());
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/.local/state"));
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), m_waylandDisplay);
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), m_currentDesktop);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
    return environment;
}

QDBusConnection HeadlessSession::sessionBus() const
{
    if (busAddress().isEmpty())
        return QDBusConnection(m_busConnection);
    return QDBusConnection::connectToBus(busAddress(), m_busConnection);
}

QByteArray HeadlessSession::compositorLog() const
{
    QFile log(m_dir.filePath(QStringLiteral("compositor.log")));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

QString HeadlessSession::privateFolder(const QString& name) const
{
    const QString path = m_dir.filePath(name);
    QDir().mkpath(path);
    return path;
}

QString HeadlessSession::withLog(const QString& failure) const
{
    const QByteArray log = compositorLog();
    if (log.isEmpty())
        return failure;
    return failure + QStringLiteral("; its log ends with:\n") + QString::fromLocal8Bit(log.right(kLogTailBytes));
}

}  // namespace tavrix::test
