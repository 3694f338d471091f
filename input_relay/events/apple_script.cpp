/*
 * Runs a script through the command-line runner and turns a failed run into readable text. Success
 * needs both a started process and exit code 0, so output on standard error alone is not a
 * failure.
 */
#include "input_relay/events/apple_script.h"

namespace tavrix::input_relay {

std::optional<QString> runAppleScript(platform::ProcessRunner& processes, const QString& source)
{
    const QString program = QString::fromLatin1(kOsascriptPath);
    const platform::ProcessResult result = processes.run(program, {QStringLiteral("-e"), source});
    if (result.started && result.exitCode == 0)
        return std::nullopt;
    return describeProcessFailure(program, result);
}

QString describeProcessFailure(const QString& program, const platform::ProcessResult& result)
{
    // Tested first because a program that never started has no exit code worth reporting. After
    // that the program's own message is preferred, and the exit code is the last resort.
    if (!result.started)
        return QStringLiteral("无法启动 %1").arg(program);
    const QString stderrText = QString::fromUtf8(result.standardError).trimmed();
    if (!stderrText.isEmpty())
        return stderrText;
    return QStringLiteral("%1 退出码 %2").arg(program).arg(result.exitCode);
}

}  // namespace tavrix::input_relay
