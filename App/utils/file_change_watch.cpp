#include "App/utils/file_change_watch.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <vector>

#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tavrix {

namespace {
// QFileSystemWatcher's masks.
constexpr uint32_t kDirectoryEvents = IN_ATTRIB | IN_MOVE | IN_CREATE | IN_DELETE | IN_DELETE_SELF;
constexpr uint32_t kFileEvents = IN_ATTRIB | IN_MODIFY | IN_MOVE | IN_MOVE_SELF | IN_DELETE_SELF;
constexpr uint32_t kGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;
}  // namespace

FileChangeWatch::FileChangeWatch(QObject* parent)
    : QObject(parent), m_inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (m_inotify >= 0) {
        m_readable = std::make_unique<ReadableWatch>(m_inotify, [this] { readEvents(); });
        return;
    }
    m_fallback = std::make_unique<QFileSystemWatcher>();
    connect(m_fallback.get(), &QFileSystemWatcher::fileChanged, this, &FileChangeWatch::fileChanged);
    connect(m_fallback.get(), &QFileSystemWatcher::directoryChanged, this, &FileChangeWatch::directoryChanged);
}

FileChangeWatch::~FileChangeWatch()
{
    m_readable.reset();  // before the descriptor closes
    if (m_inotify >= 0)
        ::close(m_inotify);
}

QStringList FileChangeWatch::watched(bool directories) const
{
    QStringList paths;
    for (const auto& [descriptor, watched] : m_byDescriptor)
        if (watched.directory == directories)
            paths << watched.path;
    return paths;
}

bool FileChangeWatch::addPath(const QString& path)
{
    if (m_fallback)
        return m_fallback->addPath(path);
    const QFileInfo info(path);
    if (!info.exists() || files().contains(path) || directories().contains(path))
        return false;
    const bool directory = info.isDir();
    const int descriptor =
        ::inotify_add_watch(m_inotify, QFile::encodeName(path).constData(), directory ? kDirectoryEvents : kFileEvents);
    if (descriptor < 0)
        return false;
    m_byDescriptor[descriptor] = {path, directory};
    return true;
}

void FileChangeWatch::removePath(const QString& path)
{
    if (m_fallback) {
        m_fallback->removePath(path);
        return;
    }
    for (auto it = m_byDescriptor.begin(); it != m_byDescriptor.end(); ++it) {
        if (it->second.path == path) {
            ::inotify_rm_watch(m_inotify, it->first);
            m_byDescriptor.erase(it);
            return;
        }
    }
}

void FileChangeWatch::readEvents()
{
    int available = 0;
    if (::ioctl(m_inotify, FIONREAD, &available) != 0 || available <= 0)
        return;
    std::vector<char> buffer(static_cast<size_t>(available));
    const ssize_t length = ::read(m_inotify, buffer.data(), buffer.size());
    if (length <= 0)
        return;
    // One signal per watched path for the whole read, its events' masks together.
    std::vector<std::pair<int, uint32_t>> byWatch;
    for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
        auto same = std::find_if(byWatch.begin(), byWatch.end(), [&](const auto& w) { return w.first == event->wd; });
        if (same == byWatch.end())
            byWatch.emplace_back(event->wd, event->mask);
        else
            same->second |= event->mask;
        at += ssize_t(sizeof(inotify_event) + event->len);
    }
    const QPointer<FileChangeWatch> alive(this);
    for (const auto& [descriptor, mask] : byWatch) {
        const auto found = m_byDescriptor.find(descriptor);
        if (found == m_byDescriptor.end())
            continue;  // removed meanwhile (its IN_IGNORED among them)
        const Watched watched = found->second;
        if (mask & kGone) {
            ::inotify_rm_watch(m_inotify, descriptor);
            m_byDescriptor.erase(found);
        }
        if (watched.directory)
            emit directoryChanged(watched.path);
        else
            emit fileChanged(watched.path);
        if (!alive)
            return;
    }
}

}  // namespace tavrix
