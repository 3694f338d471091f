#include "App/display_tool/tool_process.h"

#include "engine/program_lookup.h"

#include <QCoro/QCoroProcess>
#include <QProcess>

namespace tavrix::display_tool {

QCoro::Task<ToolRun> runTool(QString program, QStringList arguments)
{
    ToolRun run;
    const QString path = engine::findProgram(program);
    if (path.isEmpty()) {
        run.failure = QStringLiteral("%1: no such program").arg(program);
        co_return run;
    }
    QProcess process;
    run.started = co_await qCoro(process).start(path, arguments);
    if (!run.started) {
        run.failure = process.errorString();
        co_return run;
    }
    co_await qCoro(process).waitForFinished(-1);
    run.standardOutput = QString::fromUtf8(process.readAllStandardOutput());
    run.standardError = QString::fromUtf8(process.readAllStandardError());
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    else
        run.failure = process.errorString();
    co_return run;
}

}  // namespace tavrix::display_tool
