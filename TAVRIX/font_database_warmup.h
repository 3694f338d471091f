#pragma once

#include <QString>

#include <thread>

namespace tavrix::host {

// Reads the system's fonts (fontconfig's scan) and the styles of `family`
// into Qt's font database on a thread of its own, while the UI thread is
// busy bringing up the window: the root's first text would otherwise pay
// for it on the UI thread. The font database is shared by all threads and
// locked; the font engines are per thread and are left to the threads that
// draw. Joins the thread when destroyed.
class FontDatabaseWarmup {
public:
    explicit FontDatabaseWarmup(const QString& family);
    ~FontDatabaseWarmup();
    FontDatabaseWarmup(const FontDatabaseWarmup&) = delete;
    FontDatabaseWarmup& operator=(const FontDatabaseWarmup&) = delete;

private:
    std::thread m_thread;
};

}  // namespace tavrix::host
