#include "tests/support/child_process.h"

namespace tavrix::test {

void endChildProcess(QProcess& process, int graceMs)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(graceMs))
        process.kill();
    process.waitForFinished();
}

}  // namespace tavrix::test
