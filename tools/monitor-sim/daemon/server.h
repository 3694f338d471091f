#pragma once

#include <string>

namespace tavrix::monitorsim {

// Runs the daemon until SIGINT or SIGTERM. Prints one line on standard output
// once it accepts connections. Returns the process exit code.
int serve(const std::string& socketPath, const std::string& statePath);

}  // namespace tavrix::monitorsim
