#include "App/utils/preferences_watcher.h"

#include <QFileInfo>

namespace tavrix {

PreferencesWatcher::PreferencesWatcher(QString file, QObject* parent)
    : QObject(parent), m_file(QFileInfo(file).absoluteFilePath())
{
    connect(&m_watcher, &FileChangeWatch::fileChanged, this, &PreferencesWatcher::onEvent);
    connect(&m_watcher, &FileChangeWatch::directoryChanged, this, &PreferencesWatcher::onEvent);
    watchWhatExists();
}

void PreferencesWatcher::onEvent()
{
    watchWhatExists();
    if (QFileInfo::exists(m_file))
        emit changed();
}

void PreferencesWatcher::watchWhatExists()
{
    const QFileInfo file(m_file);
    // The nearest folder that exists: on a first start none of
    // ~/.config/Tavrix/TAVRIX may be there yet (QDir::cdUp() cannot climb
    // out of a folder that does not exist, hence the paths).
    QString folderPath = file.absolutePath();
    while (!QFileInfo(folderPath).isDir()) {
        const QString parent = QFileInfo(folderPath).absolutePath();
        if (parent == folderPath)
            break;
        folderPath = parent;
    }

    // Folders above the file's own are watched only until it appears.
    for (const QString& watched : m_watcher.directories()) {
        if (watched != folderPath)
            m_watcher.removePath(watched);
    }
    if (!m_watcher.directories().contains(folderPath))
        m_watcher.addPath(folderPath);
    if (file.exists() && !m_watcher.files().contains(m_file))
        m_watcher.addPath(m_file);
}

}  // namespace tavrix
