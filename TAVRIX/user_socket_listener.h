#pragma once
// A listening local socket that only its user may connect to (created in a
// private folder beside its path, made user-only, then renamed into place, as
// QLocalServer's user access option does), waited on off the UI loop's poll
// (App/core/readable_watch.h): the single-instance socket is asked almost
// never, and the loop wakes a thousand times a second for the touch poll.

#include "App/core/readable_watch.h"

#include <QObject>
#include <QString>

#include <memory>

namespace tavrix::host {

class UserSocketListener : public QObject {
    Q_OBJECT
public:
    explicit UserSocketListener(QObject* parent = nullptr) : QObject(parent) { }
    ~UserSocketListener() override;

    // Listens on path; false, with errorString() set, when it cannot. The
    // socket's file goes with the listener.
    bool listen(const QString& path);
    const QString& errorString() const { return m_error; }

    // One connection taken: its descriptor is the receiver's to keep and close.
    Q_SIGNAL void accepted(int descriptor);

private:
    void acceptAll();

    int m_socket = -1;
    QString m_path;
    QString m_error;
    std::unique_ptr<ReadableWatch> m_readable;
};

}  // namespace tavrix::host
