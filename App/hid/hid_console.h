#pragma once
// The HID layer's diagnostic lines. They go to standard output unless a
// program that uses its own standard output (the command-line OSD tool)
// points them elsewhere.

#include <QString>

#include <cstdio>

namespace tavrix::hid {

void print(const QString& line);
// nullptr silences the lines.
void setPrintStream(std::FILE* stream);

}  // namespace tavrix::hid
