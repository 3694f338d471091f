#include "TAVRIX/session_end.h"

#include "App/utils/log.h"
#include "TAVRIX/app_session.h"
#include "input_relay/platform/platform.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <cstdlib>

namespace tavrix::host {

namespace {

std::atomic<AppSession*> g_guarded{nullptr};

void endGuardedSessionAtExit()
{
    AppSession* session = g_guarded.exchange(nullptr);
    if (!session)
        return;
    // Only the UI thread may take its own objects apart; an exit on another
    // thread leaves them (the X server's loss never exits there).
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    session->endPlugins();
    Log::shutdown();
}

}  // namespace

void quitWhenXServerGoes()
{
    platform::setXConnectionLostListener([] {
        // Any thread: the quit is queued to the UI thread's loop.
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(
            app,
            [] {
                Log::w(QStringLiteral("The X server is gone: TAVRIX ends"));
                QCoreApplication::exit(kXServerGoneExitCode);
            },
            Qt::QueuedConnection);
    });
}

SessionEndGuard::SessionEndGuard(AppSession& session)
{
    static const bool registered = std::atexit(endGuardedSessionAtExit) == 0;
    (void)registered;
    g_guarded = &session;
}

SessionEndGuard::~SessionEndGuard()
{
    g_guarded = nullptr;
}

}  // namespace tavrix::host
