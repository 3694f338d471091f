#include "TAVRIX/single_instance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace tavrix::host {

namespace {

constexpr int kAnswerWaitMs = 1000;
const QByteArray kActivate = "activate\n";

QString socketPathFor(const QString& bundleIdentifier)
{
    // XDG_RUNTIME_DIR is the user's own (mode 0700); without it, a per-user
    // name in the temporary folder, the socket itself readable by the user only.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime + QLatin1Char('/') + bundleIdentifier + QStringLiteral(".instance");
    return QDir::tempPath() + QLatin1Char('/') + bundleIdentifier + QStringLiteral("-%1.instance").arg(::getuid());
}

}  // namespace

SingleInstance::SingleInstance(QString bundleIdentifier, QObject* parent)
    : QObject(parent), m_socketPath(socketPathFor(bundleIdentifier))
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = m_server.nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                while (peer->canReadLine()) {
                    if (peer->readLine() == kActivate)
                        emit activationRequested();
                }
            });
        }
    });
}

bool SingleInstance::claim()
{
    if (askRunningCopy())
        return false;
    // Nobody answered: a socket left by a copy that crashed is stale.
    QLocalServer::removeServer(m_socketPath);
    return m_server.listen(m_socketPath) || !askRunningCopy();
}

bool SingleInstance::askRunningCopy()
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(kAnswerWaitMs))
        return false;
    socket.write(kActivate);
    socket.waitForBytesWritten(kAnswerWaitMs);
    socket.disconnectFromServer();
    return true;
}

}  // namespace tavrix::host
