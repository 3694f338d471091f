#pragma once

#include <string>
#include <vector>

namespace tavrix::monitorsim {

// Exit codes of every monitor-sim command.
enum ExitCode { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

// Runs one client command (`words` starts with its name) against the daemon.
int runClientCommand(const std::string& socketPath, const std::vector<std::string>& words);

}  // namespace tavrix::monitorsim
