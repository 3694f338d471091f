#pragma once
// Where the application's diagnostic console lines go: standard output
// unless a tool, a test or a benchmark installs another sink (an empty sink
// drops them, and callers may skip building lines nobody reads).

#include <QString>

#include <cstdio>
#include <functional>

namespace tavrix::Console {

using Sink = std::function<void(const QString& line)>;

// Writes one line (the newline is added).
void print(const QString& line);
// Replaces the process-wide sink; returns the previous one.
Sink setSink(Sink sink);
bool enabled();
// A sink writing UTF-8 lines to a stdio stream.
Sink streamSink(std::FILE* stream);

}  // namespace tavrix::Console
