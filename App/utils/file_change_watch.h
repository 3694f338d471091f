#pragma once
// QFileSystemWatcher's inotify watching (the same events, the same signals)
// with its descriptor off the UI loop's poll (core/readable_watch.h): a
// watch that almost never fires then costs the loop's thousand wake-ups a
// second nothing. A watched path that is deleted, moved away or unmounted
// is no longer watched (as QFileSystemWatcher does); events of one read come
// as one signal per watched path. Without an inotify instance (the user's
// limit reached) QFileSystemWatcher itself watches, as it would have.

#include "App/core/readable_watch.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

namespace tavrix {

class FileChangeWatch : public QObject {
    Q_OBJECT
public:
    explicit FileChangeWatch(QObject* parent = nullptr);
    ~FileChangeWatch() override;

    // False when the path does not exist, is watched already or cannot be watched.
    bool addPath(const QString& path);
    void removePath(const QString& path);
    QStringList files() const { return m_fallback ? m_fallback->files() : watched(false); }
    QStringList directories() const { return m_fallback ? m_fallback->directories() : watched(true); }

    Q_SIGNAL void fileChanged(const QString& path);
    Q_SIGNAL void directoryChanged(const QString& path);

private:
    struct Watched {
        QString path;
        bool directory;
    };
    QStringList watched(bool directories) const;
    void readEvents();

    int m_inotify;
    std::map<int, Watched> m_byDescriptor;  // watch descriptor -> path
    std::unique_ptr<ReadableWatch> m_readable;
    std::unique_ptr<QFileSystemWatcher> m_fallback;
};

}  // namespace tavrix
