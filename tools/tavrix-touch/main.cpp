// tavrix-touch: list, get and set TAVRIX's touch gesture settings.
// Exit status: 0 done, 1 unknown setting or value, or an unusable
// preferences file, 2 usage error.

#include "App/utils/preferences_store.h"
#include "tools/tavrix-touch/touch_command.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace tavrix;
using namespace tavrix::touchcli;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // TAVRIX's own names: the same preferences file.
    QCoreApplication::setApplicationName(QStringLiteral("TAVRIX"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tavrix"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    const QStringList args = app.arguments().mid(1);
    if (args == QStringList{QStringLiteral("--help")} || args == QStringList{QStringLiteral("-h")}) {
        out << helpText();
        return kExitOk;
    }
    const ParsedCommand parsed = parseCommand(args);
    if (!parsed.command) {
        err << "tavrix-touch: " << parsed.error << Qt::endl;
        if (parsed.status == kExitUsage)
            err << usageText() << Qt::endl;
        return parsed.status;
    }
    return runCommand(*parsed.command, PreferencesStore::defaultFile(), out, err);
}
