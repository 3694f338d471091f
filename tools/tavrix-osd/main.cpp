// tavrix-osd: get, set, reset and dump the monitor's OSD settings.
// Exit status: 0 done, 1 no monitor, monitor not permitted or not answering,
// 2 usage error.

#include "App/app/services/display_settings_controller.h"
#include "App/core/console.h"
#include "App/hid/hid_platform.h"
#include "tools/tavrix-osd/osd_access.h"
#include "tools/tavrix-osd/osd_command.h"
#include "tools/tavrix-osd/osd_session.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace tavrix;
using namespace tavrix::osdcli;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    Console::setSink(Console::streamSink(stderr));  // standard output carries only the results

    const QStringList args = app.arguments().mid(1);
    if (args == QStringList{QStringLiteral("--help")} || args == QStringList{QStringLiteral("-h")}) {
        out << helpText();
        return kExitOk;
    }
    const ParsedCommand parsed = parseCommand(args);
    if (!parsed.command) {
        err << "tavrix-osd: " << parsed.error << Qt::endl << usageText() << Qt::endl;
        return kExitUsage;
    }

    HidPluginMacOS::registerWith();
    DisplaySettingsController controller;
    if (!controller.connectOsdDevice()) {
        err << "tavrix-osd: " << probeOsdAccess().message << Qt::endl;
        return kExitNoAnswer;
    }
    OsdSession session(controller, Scheduler::instance(), out, err);
    const int status = QCoro::waitFor(session.run(*parsed.command));
    controller.onClose();
    return status;
}
