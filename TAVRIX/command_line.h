#pragma once
// What the host answers on the command line before anything starts
// (--help, --version), and standard streams that deliver whole lines as they
// happen even when redirected to a file or the journal.

#include <optional>

namespace tavrix::host {

// Line-buffers standard output (standard error is unbuffered already).
void lineBufferStandardOutput();

// For --help or --version: prints the answer and gives the exit code 0;
// otherwise none and the program starts (other arguments are Qt's).
std::optional<int> answerCommandLine(int argc, char** argv);

}  // namespace tavrix::host
