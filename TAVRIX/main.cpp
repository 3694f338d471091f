#include "App/main.h"
#include "App/utils/log.h"
#include "TAVRIX/quit_on_signal.h"
#include "TAVRIX/host_runtime.h"
#include "TAVRIX/main_window.h"

#include <QApplication>
#include <QTextStream>

namespace {

// Without a display server the program still runs, on Qt's offscreen
// platform, so that it can be tried and tested headless.
bool chooseOffscreenWhenHeadless()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return false;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool offscreen = chooseOffscreenWhenHeadless();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TAVRIX"));
    QApplication::setOrganizationName(QStringLiteral("Tavrix"));
    QApplication::setOrganizationDomain(QStringLiteral("tavrix.com"));
    if (offscreen)
        QTextStream(stdout) << "No display server found: running on Qt's offscreen platform (nothing is shown).\n";

    tavrix::host::quitOnTerminationSignals();

    tavrix::host::HostRuntime runtime;
    runtime.registerPlugins();

    tavrix::host::MainWindow window;
    window.show();

    // The entry runs on the UI loop; its task finishes on its own.
    auto entry = tavrix::AppEntry::main({&window, &runtime.uiMessenger()});

    const int code = app.exec();
    tavrix::Log::shutdown();
    return code;
}
