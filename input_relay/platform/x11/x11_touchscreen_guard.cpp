/*
 * Starts a helper process whose standard input is the read end of a pipe and keeps the write end
 * open here. The kernel closes that end however this process finishes, so the helper sees end of
 * file even after a kill. The process id and the write end are held together: both are set after a
 * successful start and replaced when the helper is found to have ended.
 */
#include "input_relay/platform/x11/x11_touchscreen_guard.h"

#include "engine/program_lookup.h"
#include "input_relay/plugin_log.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tavrix::platform::x11 {

using input_relay::pluginLog;

TouchscreenGuard::TouchscreenGuard(QString program, uint16_t vendorId, uint16_t productId)
    : m_program(std::move(program)), m_vendorId(vendorId), m_productId(productId)
{
}

// The pipe is closed before waiting, since its end of file is the helper's cue; the wait is
// limited to about two seconds.
TouchscreenGuard::~TouchscreenGuard()
{
    if (m_pipe >= 0)
        ::close(m_pipe);
    reap(2000);
}

QString TouchscreenGuard::besideProgram()
{
    if (!QCoreApplication::instance())
        return {};
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tavrix-touch-guard");
}

// Polls every 10 ms without blocking. A wait of 0 checks just once, and an error other than EINTR,
// such as ECHILD, also counts as ended.
void TouchscreenGuard::reap(int waitMs)
{
    for (int waited = 0; m_pid > 0; waited += 10) {
        const pid_t ended = ::waitpid(m_pid, nullptr, WNOHANG);
        if (ended == m_pid || (ended < 0 && errno != EINTR)) {
            m_pid = -1;
            break;
        }
        if (waited >= waitMs)
            break;  // it ends by itself; the system reaps it
        ::usleep(10 * 1000);
    }
}

bool TouchscreenGuard::ensureRunning()
{
    if (m_pid > 0) {
        reap(0);
        if (m_pid > 0)
            return true;
        ::close(m_pipe);  // it ended: a new one gets a new pipe
        m_pipe = -1;
    }
    const QString path = engine::findProgram(m_program);
    if (path.isEmpty()) {
        // Each device switched off comes through here, so the warning is logged only once per
        // object.
        if (!m_missingReported)
            pluginLog(
                QStringLiteral(
                    " ⚠️ 找不到 %1：TAVRIX 异常退出时内核触摸屏将保持停用，直到下次启动")
                    .arg(m_program.isEmpty() ? QStringLiteral("tavrix-touch-guard") : m_program));
        m_missingReported = true;
        return false;
    }
    int ends[2];
    // Close-on-exec keeps the write end out of child processes; a copy held by the helper itself
    // would prevent its end of file. The dup2 onto standard input clears the flag for the read
    // end.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A session of its own: what ends TAVRIX's process group (Ctrl+C in its
    // terminal) leaves the guard to do its work. Default signal handling.
    sigset_t defaults;
    sigfillset(&defaults);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    const std::string program = QFile::encodeName(path).toStdString();
    std::string vendor = std::to_string(m_vendorId);
    std::string product = std::to_string(m_productId);
    // The same process id that recordDevicesSwitchedOff stores as the owner.
    std::string owner = std::to_string(::getpid());
    char* argv[] = {const_cast<char*>(program.c_str()), vendor.data(), product.data(), owner.data(), nullptr};
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[0]);
    // posix_spawn returns the error number directly. After a failure both ends are closed and the
    // members stay unset, so the next call tries again.
    if (failed != 0) {
        ::close(ends[1]);
        return false;
    }
    m_pid = pid;
    m_pipe = ends[1];
    return true;
}

}  // namespace tavrix::platform::x11
