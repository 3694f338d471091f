#include "App/utils/log.h"

#include "App/utils/numbered_file_sink.h"

#include <spdlog/async.h>
#include <spdlog/async_logger.h>
#include <spdlog/pattern_formatter.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

namespace tavrix {

namespace {

// Start-up logs a few dozen lines (about 20), and the touch path writes none;
// a full queue makes the caller wait rather than lose lines. Every slot is
// built up front (about 400 bytes each), so a larger queue only costs
// start-up time and memory.
constexpr size_t kQueueSize = 256;
constexpr const char* kLinePattern = "%Y-%m-%d %H:%M:%S.%e [%L] %v";

struct FileLog {
    std::shared_ptr<spdlog::details::thread_pool> worker;
    std::shared_ptr<NumberedFileSink> sink;
    std::shared_ptr<spdlog::async_logger> logger;
    // Lines handed to the logger so far; flush() waits for all of them.
    std::shared_ptr<std::atomic<uint64_t>> linesLogged;
};

std::mutex g_mutex;
FileLog g_log;

FileLog current()
{
    std::lock_guard lock(g_mutex);
    return g_log;
}

void write(spdlog::level::level_enum level, const QString& message)
{
    const FileLog log = current();
    if (!log.logger)
        return;  // not started yet: the line is lost
    if (!log.logger->should_log(level))
        return;
    const std::string text = message.toStdString();
    log.linesLogged->fetch_add(1);
    log.logger->log(level, spdlog::string_view_t(text.data(), text.size()));
}

}  // namespace

void Log::initFileLog(const QString& folder, int64_t maxFileSize, int maxFiles)
{
    shutdown();
    std::fputs(("log file path:" + folder.toStdString() + "\n").c_str(), stdout);
    std::fflush(stdout);

    FileLog log;
    log.worker = std::make_shared<spdlog::details::thread_pool>(kQueueSize, 1);
    log.sink = std::make_shared<NumberedFileSink>(folder.toStdString(), maxFileSize, maxFiles);
    log.sink->set_formatter(
        std::make_unique<spdlog::pattern_formatter>(kLinePattern, spdlog::pattern_time_type::local));
    log.logger =
        std::make_shared<spdlog::async_logger>("tavrix", log.sink, log.worker, spdlog::async_overflow_policy::block);
    log.logger->set_level(spdlog::level::info);
    log.linesLogged = std::make_shared<std::atomic<uint64_t>>(0);
    // Each line reaches the file as soon as the worker has it, so a crash
    // or a kill loses nothing that was logged before it.
    log.logger->flush_on(spdlog::level::info);

    std::lock_guard lock(g_mutex);
    g_log = std::move(log);
}

void Log::flush()
{
    const FileLog log = current();
    if (!log.logger)
        return;
    // Any flush may come back first (every line flushes on its own), so wait
    // for the lines, not for a flush: all that were logged before this call.
    const uint64_t lines = log.linesLogged->load();
    log.logger->flush();
    log.sink->waitForFlushedLines(lines);
}

void Log::shutdown()
{
    FileLog log;
    {
        std::lock_guard lock(g_mutex);
        std::swap(log, g_log);
    }
    if (!log.logger)
        return;
    log.logger.reset();
    log.sink.reset();
    // The worker writes every queued line before its thread ends.
    log.worker.reset();
}

void Log::i(const QString& message)
{
    write(spdlog::level::info, message);
}

void Log::w(const QString& message)
{
    write(spdlog::level::warn, message);
}

void Log::e(const QString& message)
{
    write(spdlog::level::err, message);
}

}  // namespace tavrix
