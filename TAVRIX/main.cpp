#include "App/app_theme.h"
#include "App/utils/log.h"
#include "TAVRIX/app_session.h"
#include "TAVRIX/command_line.h"
#include "TAVRIX/first_frame_report.h"
#include "TAVRIX/font_database_warmup.h"
#include "TAVRIX/heap_upkeep.h"
#include "TAVRIX/home_folder.h"
#include "TAVRIX/host_application.h"
#include "TAVRIX/quit_on_signal.h"
#include "TAVRIX/session_end.h"
#include "TAVRIX/single_instance.h"
#include "input_relay/platform/platform.h"

#include <QApplication>
#include <QTextStream>

namespace {

// Qt 6.4 runs X11 through XWayland on GNOME even in a Wayland session; TAVRIX
// is a native Wayland client wherever the session is Wayland (X11 stays the
// fallback if the Wayland plugin cannot start). Without a display server
// (none named, or the named X server does not answer) the program still runs,
// on Qt's offscreen platform, so that it can be tried and tested headless
// instead of aborting. Returns whether it chose offscreen.
bool choosePlatformPlugin()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return false;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "wayland;xcb");
        return false;
    }
    if (!qEnvironmentVariableIsEmpty("DISPLAY") && tavrix::platform::x11DisplayReachable())
        return false;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    tavrix::host::lineBufferStandardOutput();
    if (const auto exitCode = tavrix::host::answerCommandLine(argc, argv))
        return *exitCode;
    if (!tavrix::host::ensureHomeFolder())
        return 1;
    const bool offscreen = choosePlatformPlugin();
    tavrix::host::HostApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TAVRIX"));
    QApplication::setOrganizationName(QStringLiteral("Tavrix"));
    QApplication::setOrganizationDomain(QStringLiteral("tavrix.com"));
    QApplication::setDesktopFileName(QStringLiteral("com.tavrix.desktop"));
    // Closing or hiding the window never ends the process: the tray keeps it reachable.
    QApplication::setQuitOnLastWindowClosed(false);

    // A second launch brings the running copy to the front and ends at once.
    tavrix::host::SingleInstance instance;
    if (!instance.claim()) {
        QTextStream(stdout) << "TAVRIX is already running: the running copy was brought to the front.\n";
        return 0;
    }

    // While the window is being made; the root's first text needs the fonts.
    const tavrix::host::FontDatabaseWarmup fonts(tavrix::AppTheme::fontFamily());
    tavrix::host::quitOnTerminationSignals();
    tavrix::host::quitWhenXServerGoes();
    if (offscreen)
        QTextStream(stdout) << "No display server found: running on Qt's offscreen platform (nothing is shown).\n";

    tavrix::host::AppSession session(tavrix::host::AutostartEntry::forCurrentUser());
    tavrix::host::MainWindow& window = session.window();
    // Activated again while the window is hidden or minimised: the
    // application logic shows it; while it is on screen, it only comes forward.
    QObject::connect(&instance, &tavrix::host::SingleInstance::activationRequested, &window, [&] {
        tavrix::Log::i(QStringLiteral("另一个副本请求显示窗口"));
        if (!window.isVisible() || window.windowState() == Qt::WindowMinimized) {
            session.channels().notifyShowWindow();
        } else {
            window.raise();
            window.requestActivate();
        }
    });
    tavrix::host::reportFirstFrameWhenAsked(window);
    session.start();
    tavrix::host::trimHeapWhenSettled(window);

    // Registered last, so that an exit() from a library ends the session
    // before the objects made so far are destroyed.
    const tavrix::host::SessionEndGuard endGuard(session);
    const int code = app.exec();
    tavrix::Log::shutdown();
    return code;
}
