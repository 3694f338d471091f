#pragma once
// Where a program would be started from, found before anything is started:
// a name is looked up on PATH, a path must name an executable file. Starting
// a program that is not there costs a process launch and, with QProcess, a
// descriptor that is never given back.

#include <QString>

namespace tavrix::engine {

// The program's absolute path, or empty when there is no such executable.
QString findProgram(const QString& program);

}  // namespace tavrix::engine
