#include "App/utils/preferences_watcher.h"

#include <QDir>
#include <QFileInfo>

namespace tavrix {

PreferencesWatcher::PreferencesWatcher(QString file, QObject* parent)
    : QObject(parent), m_file(QFileInfo(file).absoluteFilePath())
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &PreferencesWatcher::onEvent);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &PreferencesWatcher::onEvent);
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
    QDir folder = file.absoluteDir();
    while (!folder.exists() && folder.cdUp()) { }
    const QString folderPath = folder.absolutePath();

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
