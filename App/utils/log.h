#pragma once
// The file log: "log_N.log" files in the log folder, lines
// "YYYY-MM-DD HH:MM:SS.mmm [I|W|E] message", written by a worker thread.

#include <QString>

#include <cstdint>

namespace tavrix {

class Log {
public:
    static constexpr int64_t kMaxFileSize = 5242880;
    static constexpr int kMaxFiles = 5;

    // Starts the file logger in the given folder (the application passes
    // Constants::getLogPath()). Lines logged before are lost.
    static void initFileLog(const QString& folder, int64_t maxFileSize = kMaxFileSize, int maxFiles = kMaxFiles);
    // Writes out what the worker still holds and stops it.
    static void shutdown();
    static void flush();

    static void i(const QString& message);
    static void w(const QString& message);
    static void e(const QString& message);
};

}  // namespace tavrix
