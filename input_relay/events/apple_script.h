#pragma once
// Runs an AppleScript source with the system's script runner
// ("/usr/bin/osascript -e SOURCE"). Where the runner does not exist the
// script fails like any other script error.

#include "input_relay/platform/platform.h"

#include <QString>

#include <optional>

namespace tavrix::input_relay {

inline constexpr const char* kOsascriptPath = "/usr/bin/osascript";

// nullopt on success, else a description of the error.
std::optional<QString> runAppleScript(platform::ProcessRunner& processes, const QString& source);

// A readable reason for a failed or unstartable program run.
QString describeProcessFailure(const QString& program, const platform::ProcessResult& result);

}  // namespace tavrix::input_relay
