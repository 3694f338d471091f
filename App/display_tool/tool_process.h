#pragma once
// Runs an outside program as a child process, without a shell (the
// arguments go to it as given, one string each), and waits for it to end
// without a time limit, on the caller's event loop.

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

namespace tavrix::display_tool {

struct ToolRun {
    bool started = false;  // false: the program could not be started
    int exitCode = -1;     // -1 when it did not exit normally
    QString standardOutput;
    QString standardError;
    QString failure;  // why it did not start or exit normally
};

QCoro::Task<ToolRun> runTool(QString program, QStringList arguments);

}  // namespace tavrix::display_tool
