#include "App/main.h"
#include "App/plugin_registrant.h"
#include "App/utils/log.h"
#include "TAVRIX/command_line.h"
#include "TAVRIX/quit_on_signal.h"
#include "input_relay/platform/x11/x11_display_probe.h"
#include "TAVRIX/host_runtime.h"
#include "TAVRIX/main_window.h"

#include <QApplication>
#include <QTextStream>

namespace {

// Without a display server (none named, or the named X server does not
// answer) the program still runs, on Qt's offscreen platform, so that it can
// be tried and tested headless instead of aborting.
bool chooseOffscreenWhenHeadless()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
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
    const bool offscreen = chooseOffscreenWhenHeadless();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TAVRIX"));
    QApplication::setOrganizationName(QStringLiteral("Tavrix"));
    QApplication::setOrganizationDomain(QStringLiteral("tavrix.com"));
    tavrix::host::quitOnTerminationSignals();
    if (offscreen)
        QTextStream(stdout) << "No display server found: running on Qt's offscreen platform (nothing is shown).\n";

    tavrix::host::HostRuntime runtime;
    runtime.registerPlugins();

    tavrix::registerUiPlugins();

    tavrix::host::MainWindow window;
    window.show();

    // The entry runs on the UI loop; its task finishes on its own.
    auto entry = tavrix::AppEntry::main({&window, &runtime.uiMessenger()});

    const int code = app.exec();
    tavrix::Log::shutdown();
    return code;
}
