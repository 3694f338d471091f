#pragma once
// Notices another program changing the preferences file (tavrix-touch, an
// editor) while TAVRIX runs. Saves replace the file (a new file renamed over
// it), which ends a watch on the file itself: the folder is watched too, and
// the file again after each change. A folder that does not exist yet is
// waited for from the nearest one above it that does; nothing is created.

#include "App/utils/file_change_watch.h"

#include <QObject>
#include <QString>

namespace tavrix {

class PreferencesWatcher : public QObject {
    Q_OBJECT
public:
    explicit PreferencesWatcher(QString file, QObject* parent = nullptr);

    const QString& file() const { return m_file; }

    // The file may have changed: it was written, replaced or created, or
    // another file of its folder changed (this program's own saves included).
    // Not emitted while the file does not exist.
    Q_SIGNAL void changed();

private:
    void onEvent();
    void watchWhatExists();

    QString m_file;
    FileChangeWatch m_watcher;
};

}  // namespace tavrix
