#include "TAVRIX/user_socket_listener.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tavrix::host {

namespace {
constexpr int kBacklog = 50;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}
}  // namespace

UserSocketListener::~UserSocketListener()
{
    m_readable.reset();  // before the descriptor closes
    if (m_socket >= 0) {
        ::close(m_socket);
        QFile::remove(m_path);
    }
}

bool UserSocketListener::listen(const QString& path)
{
    // Bound in a private folder first, so that nobody else can connect before
    // the socket is user-only.
    QTemporaryDir folder(QFileInfo(path).absolutePath() + QStringLiteral("/tavrix-listen-XXXXXX"));
    if (!folder.isValid()) {
        m_error = folder.errorString();
        return false;
    }
    const QByteArray bound = QFile::encodeName(folder.filePath(QStringLiteral("s")));
    const QByteArray target = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(target.size()) >= sizeof address.sun_path || size_t(bound.size()) >= sizeof address.sun_path) {
        m_error = QStringLiteral("the socket's path is too long");
        return false;
    }
    std::memcpy(address.sun_path, bound.constData(), size_t(bound.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0 || ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::listen(socket, kBacklog) != 0 || ::chmod(bound.constData(), S_IRWXU) != 0
        || ::rename(bound.constData(), target.constData()) != 0) {
        m_error = systemError();
        if (socket >= 0)
            ::close(socket);
        return false;
    }
    m_socket = socket;
    m_path = path;
    m_readable = std::make_unique<ReadableWatch>(m_socket, [this] { acceptAll(); });
    return true;
}

void UserSocketListener::acceptAll()
{
    const QPointer<UserSocketListener> alive(this);
    for (;;) {
        const int peer = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (peer < 0)
            return;  // none left (EAGAIN), or one that went before it was taken
        emit accepted(peer);
        if (!alive)
            return;
    }
}

}  // namespace tavrix::host
