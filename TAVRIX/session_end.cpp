#include "TAVRIX/session_end.h"

#include "App/utils/log.h"
#include "TAVRIX/app_session.h"
#include "input_relay/platform/platform.h"

#include <QCoreApplication>
#include <QMessageLogContext>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace tavrix::host {

namespace {

std::atomic<AppSession*> g_guarded{nullptr};

// Runs first among the exit handlers (registered last). After the session's
// own end, the process ends here with the status exit() was given: the static
// destructors still to come would take down Qt's globals under its own worker
// threads (a network lookup in flight crashed that way) and end nothing of
// ours that matters.
void endGuardedSessionAtExit(int status, void*)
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
    std::fflush(nullptr);
    std::_Exit(status);
}

QtMessageHandler g_previousHandler = nullptr;

// Qt's X connection says it broke just before it calls exit(1). The session
// ends here then, before any exit handler: one registered by a Qt global made
// after ours (a network lookup started late) would otherwise run first.
void endOnBrokenXConnection(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    if (type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke")))
        endGuardedSessionAtExit(kXServerGoneExitCode, nullptr);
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
    g_guarded = &session;
    // Exit handlers run newest first: registered now and again once the
    // start-up work (which brings up more of Qt's globals, the network's
    // among them) is done, so it runs before theirs. Running it more than
    // once does nothing more.
    ::on_exit(endGuardedSessionAtExit, nullptr);
    g_previousHandler = qInstallMessageHandler(endOnBrokenXConnection);
    for (const int ms : {1000, 5000, 30000})
        QTimer::singleShot(ms, QCoreApplication::instance(), [] { ::on_exit(endGuardedSessionAtExit, nullptr); });
}

SessionEndGuard::~SessionEndGuard()
{
    qInstallMessageHandler(g_previousHandler);
    g_guarded = nullptr;
}

}  // namespace tavrix::host
