/*
 * Resolves a program to a path first, then runs it through QProcess, either waiting for its output
 * or detached.
 */
#include "input_relay/platform/desktop/qprocess_runner.h"

#include "engine/program_lookup.h"

#include <QProcess>

namespace tavrix::platform {

ProcessResult QProcessRunner::run(const QString& program, const QStringList& arguments, int timeoutMs)
{
    ProcessResult result;
    const QString path = engine::findProgram(program);
    if (path.isEmpty())
        return result;  // not started, and no QProcess made for it
    QProcess process;
    process.start(path, arguments);
    if (!process.waitForStarted())
        return result;
    result.started = true;
    if (!process.waitForFinished(timeoutMs)) {
        // A program that hangs must not hold the platform thread for ever.
        process.kill();
        // Waits for the killed process to end, so that the output it wrote before the timeout can
        // still be collected below.
        process.waitForFinished();
        result.standardOutput = process.readAllStandardOutput();
        result.standardError = process.readAllStandardError();
        return result;  // exitCode stays -1
    }
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    // QProcess's exit code is meaningful only after a normal exit, so a crash reports -1, as a
    // timeout does, with started still true.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

bool QProcessRunner::startDetached(const QString& program, const QStringList& arguments)
{
    const QString path = engine::findProgram(program);
    return !path.isEmpty() && QProcess::startDetached(path, arguments);
}

}  // namespace tavrix::platform
