#pragma once
// The OSD settings kept across daemon restarts.

#include "core/osd_model.h"

#include <functional>
#include <string>

namespace tavrix::monitorsim {

// Empty when `path` can hold the state file (absent, or a regular file), else
// why not: the daemon refuses a directory or a device there rather than
// moving it aside or writing over it.
std::string statePathProblem(const std::string& path);

// Reads the state file. A missing file gives the factory settings; a file that
// cannot be used is moved aside under a name no earlier copy has
// ("<path>.corrupt", then "<path>.corrupt-2", ...), so nothing is lost, and
// the factory settings are used. Every such event is logged.
OsdState loadStateFile(const std::string& path, const std::function<void(const std::string&)>& log);

// Replaces the file in one step (write beside it, then rename). Empty on
// success, else the reason.
std::string saveStateFile(const std::string& path, const OsdState& state);

// "<dir>/<name>.osd.json" beside the socket "<dir>/<name>[.sock]".
std::string defaultStatePath(const std::string& socketPath);

}  // namespace tavrix::monitorsim
