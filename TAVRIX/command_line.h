#pragma once
// What the host answers on the command line before anything starts
// (--help, --version), and standard streams that deliver whole lines as they
// happen even when redirected to a file or the journal.

#include <optional>

namespace tavrix::host {

// Line-buffers standard output (standard error is unbuffered already).
void lineBufferStandardOutput();

// A usage error, as for the command-line tools beside TAVRIX.
inline constexpr int kExitUsage = 2;

// For --help or --version: prints the answer and gives the exit code 0; for
// an argument that is neither these nor one of Qt's own options, prints it
// and the usage on standard error and gives kExitUsage; otherwise none and
// the program starts.
std::optional<int> answerCommandLine(int argc, char** argv);

}  // namespace tavrix::host
