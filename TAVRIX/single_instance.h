#pragma once
// One running copy per user: the first copy listens on a local socket named
// after the bundle identifier, in a folder only its user may write to (the
// runtime folder, else a private folder of the user's in the temporary
// folder); a later copy finds it, asks it to come to the front and ends.
//
// Only a copy of the same user counts: both sides check the other's user
// (peer credentials), so a socket served by anyone else, a stale one or
// anything else in its place never keeps TAVRIX from starting. Two copies
// started together take turns (a lock beside the socket), so exactly one
// stays. The server holds a few connections and short lines only.

#include "TAVRIX/user_socket_listener.h"

#include <QList>
#include <QLocalSocket>
#include <QObject>
#include <QString>

#include <sys/types.h>

namespace tavrix::host {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kBundleIdentifier = "com.tavrix.desktop";
    // Connections held at once; a further one closes the oldest.
    static constexpr int kMaxConnections = 8;
    // A longer line than any request ends its connection.
    static constexpr qint64 kMaxLineBytes = 64;

    explicit SingleInstance(QString bundleIdentifier = QString::fromLatin1(kBundleIdentifier),
                            QObject* parent = nullptr);

    // True when this copy is to run: it now listens, or no socket could be
    // had (TAVRIX runs anyway, without the single-instance guard); false when
    // a running copy of this user answered and was asked to come to the front.
    bool claim();

    // The socket's path for this user; empty when no private folder could be had.
    const QString& socketPath() const { return m_socketPath; }
    // Whose copies count (the process's own user unless a test says otherwise).
    void setTrustedUser(uid_t uid) { m_trustedUid = uid; }
    // How many connections the server holds now.
    int connectionCount() const;

signals:
    // Another launch asked this copy to come to the front.
    void activationRequested();

private:
    bool askRunningCopy();
    void accept(int descriptor);
    bool peerIsTrusted(qintptr descriptor) const;
    QList<QLocalSocket*> heldConnections() const;

    QString m_socketPath;
    uid_t m_trustedUid;
    UserSocketListener m_listener;
    QObject m_connections;  // parent of the held connections
};

}  // namespace tavrix::host
