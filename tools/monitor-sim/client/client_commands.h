#pragma once

#include <string>
#include <vector>

namespace tavrix::monitorsim {

// Exit codes of every monitor-sim command.
enum ExitCode { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

// Runs one client command (`words` starts with its name) against the daemon.
// With `timestamps`, `play` prints one line per step it sent: the
// CLOCK_MONOTONIC time just before sending it, then the step ("touch X,Y ...",
// "release", "plug", "unplug"), so that another program can tell how long a
// report took to have its effect.
int runClientCommand(const std::string& socketPath, const std::vector<std::string>& words, bool timestamps = false);

}  // namespace tavrix::monitorsim
