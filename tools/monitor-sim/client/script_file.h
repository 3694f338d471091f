#pragma once
// Reads a gesture script file for `play`: bounded in size, so that a device
// such as /dev/zero cannot make the client grow without end, and bounded in
// waiting, so that a FIFO nobody writes to does not hold it forever.

#include <chrono>
#include <cstddef>
#include <string>

namespace tavrix::monitorsim {

// Far beyond any hand-written or generated gesture.
inline constexpr std::size_t kMaxScriptSize = 1024 * 1024;
// How long a pipe or FIFO may stay silent before the client gives up.
inline constexpr std::chrono::milliseconds kScriptIdleTimeout{10000};

// Empty on success with the file's text in `text`, else what is wrong.
std::string readScriptFile(const std::string& path, std::string& text,
                           std::chrono::milliseconds idleTimeout = kScriptIdleTimeout,
                           std::size_t maxSize = kMaxScriptSize);

}  // namespace tavrix::monitorsim
