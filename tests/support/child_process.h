#pragma once
// Ends a child process the way a session does: SIGTERM, then SIGKILL when it
// has not ended within the grace time. Nothing happens when it is not running.

#include <QProcess>

namespace tavrix::test {

void endChildProcess(QProcess& process, int graceMs = 5000);

}  // namespace tavrix::test
