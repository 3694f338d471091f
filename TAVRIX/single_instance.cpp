#include "TAVRIX/single_instance.h"

#include "App/utils/log.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTextStream>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrix::host {

namespace {

constexpr int kAnswerWaitMs = 1000;
constexpr int kLockWaitMs = 3000;
const QByteArray kActivate = "activate\n";

void warn(const QString& message)
{
    QTextStream(stderr) << message << '\n';
    Log::w(message);
}

// A folder the user owns and no one else may write to (so no one else can
// put a socket or anything else there); created, private, when missing.
bool isOwnFolder(const QString& path, bool create)
{
    const QByteArray name = QFile::encodeName(path);
    if (create && ::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info { };
    // lstat: a link planted in its place is not the folder.
    return ::lstat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
        && (info.st_mode & 022) == 0;
}

QString socketPathFor(const QString& bundleIdentifier)
{
    const QString file = bundleIdentifier + QStringLiteral(".instance");
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isOwnFolder(runtime, false))
        return runtime + QLatin1Char('/') + file;
    // Without a runtime folder: one of the user's own in the temporary folder;
    // one that someone else made, or may write to, is not used.
    const QString fallback = QDir::tempPath() + QStringLiteral("/tavrix-%1").arg(::getuid());
    if (isOwnFolder(fallback, true))
        return fallback + QLatin1Char('/') + file;
    warn(QStringLiteral("%1 is not a folder only this user may write to: running without the single-instance check")
             .arg(fallback));
    return {};
}

// Held while a copy looks for another and starts listening, so that two
// copies started together cannot both find nobody. Given up after a while:
// start-up never waits on a lock for long.
class ClaimLock {
public:
    explicit ClaimLock(const QString& socketPath)
        : m_fd(::open(QFile::encodeName(socketPath + QStringLiteral(".lock")).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600))
    {
        if (m_fd < 0)
            return;
        for (int waited = 0; ::flock(m_fd, LOCK_EX | LOCK_NB) != 0 && waited < kLockWaitMs; waited += 20)
            QThread::msleep(20);
    }
    ~ClaimLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);  // releases the lock
    }
    ClaimLock(const ClaimLock&) = delete;
    ClaimLock& operator=(const ClaimLock&) = delete;

private:
    int m_fd;
};

}  // namespace

SingleInstance::SingleInstance(QString bundleIdentifier, QObject* parent)
    : QObject(parent), m_socketPath(socketPathFor(bundleIdentifier)), m_trustedUid(::getuid())
{
    connect(&m_listener, &UserSocketListener::accepted, this, &SingleInstance::accept);
}

bool SingleInstance::peerIsTrusted(qintptr descriptor) const
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
        && peer.uid == m_trustedUid;
}

QList<QLocalSocket*> SingleInstance::heldConnections() const
{
    QList<QLocalSocket*> held;
    for (QLocalSocket* peer : m_connections.findChildren<QLocalSocket*>(QString(), Qt::FindDirectChildrenOnly))
        if (peer->state() == QLocalSocket::ConnectedState)
            held << peer;
    return held;  // oldest first
}

int SingleInstance::connectionCount() const
{
    return static_cast<int>(heldConnections().size());
}

void SingleInstance::accept(int descriptor)
{
    if (!peerIsTrusted(descriptor)) {
        ::close(descriptor);
        return;
    }
    auto* peer = new QLocalSocket(&m_connections);
    if (!peer->setSocketDescriptor(descriptor)) {
        ::close(descriptor);
        delete peer;
        return;
    }
    connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    // Idle connections cannot pile up: past the limit the oldest goes.
    for (auto held = heldConnections(); held.size() > kMaxConnections; held.pop_front())
        held.front()->abort();
    // Nothing longer than a request is ever buffered.
    peer->setReadBufferSize(kMaxLineBytes);
    connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
        while (peer->canReadLine()) {
            const QByteArray line = peer->readLine(kMaxLineBytes + 1);
            if (!line.endsWith('\n')) {
                peer->abort();
                return;
            }
            if (line == kActivate)
                emit activationRequested();
        }
        if (peer->bytesAvailable() >= kMaxLineBytes)
            peer->abort();
    });
}

bool SingleInstance::claim()
{
    if (m_socketPath.isEmpty())
        return true;
    const ClaimLock lock(m_socketPath);
    if (askRunningCopy())
        return false;
    // Nobody of this user answered: whatever is in the socket's place (one
    // left by a copy that crashed, a file) is stale.
    QFile::remove(m_socketPath);
    if (m_listener.listen(m_socketPath))
        return true;
    warn(QStringLiteral("Cannot listen on %1 (%2): running without the single-instance check")
             .arg(m_socketPath, m_listener.errorString()));
    return true;
}

bool SingleInstance::askRunningCopy()
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(kAnswerWaitMs))
        return false;
    if (!peerIsTrusted(socket.socketDescriptor())) {
        warn(QStringLiteral("%1 is served by another user: not asking it").arg(m_socketPath));
        return false;
    }
    socket.write(kActivate);
    socket.waitForBytesWritten(kAnswerWaitMs);
    socket.disconnectFromServer();
    return true;
}

}  // namespace tavrix::host
