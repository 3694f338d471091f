#pragma once
// One running copy per user: the first copy listens on a local socket named
// after the bundle identifier, in the user's private runtime folder; a later
// copy finds it, asks it to come to the front and ends.

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace tavrix::host {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kBundleIdentifier = "com.tavrix.desktop";

    explicit SingleInstance(QString bundleIdentifier = QString::fromLatin1(kBundleIdentifier),
                            QObject* parent = nullptr);

    // True when this is the only copy (it now listens); false when a running
    // copy answered and was asked to come to the front.
    bool claim();

    // The socket's path for this user.
    const QString& socketPath() const { return m_socketPath; }

signals:
    // Another launch asked this copy to come to the front.
    void activationRequested();

private:
    bool askRunningCopy();

    QString m_socketPath;
    QLocalServer m_server;
};

}  // namespace tavrix::host
