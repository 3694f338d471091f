#include "App/utils/numbered_file_sink.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tavrix {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefix = "log_";
constexpr const char* kSuffix = ".log";

void printToConsole(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace

NumberedFileSink::NumberedFileSink(std::string folder, int64_t maxFileSize, int maxFiles)
    : m_folder(std::move(folder)), m_maxFileSize(maxFileSize), m_maxFiles(std::max(1, maxFiles))
{
}

NumberedFileSink::~NumberedFileSink()
{
    closeFile();
}

int64_t NumberedFileSink::fileNumber(const std::string& fileName)
{
    const size_t prefixLength = std::strlen(kPrefix);
    const size_t suffixLength = std::strlen(kSuffix);
    if (fileName.size() <= prefixLength + suffixLength || fileName.rfind(kPrefix, 0) != 0
        || fileName.compare(fileName.size() - suffixLength, suffixLength, kSuffix) != 0)
        return -1;
    const std::string digits = fileName.substr(prefixLength, fileName.size() - prefixLength - suffixLength);
    if (digits.size() > 18 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::stoll(digits);
}

std::vector<int64_t> NumberedFileSink::existingNumbers() const
{
    std::vector<int64_t> numbers;
    std::error_code error;
    for (fs::directory_iterator it(m_folder, error), end; !error && it != end; it.increment(error)) {
        const int64_t number = fileNumber(it->path().filename().string());
        if (number >= 0 && it->is_regular_file(error))
            numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::string NumberedFileSink::pathFor(int64_t number) const
{
    return (fs::path(m_folder) / (kPrefix + std::to_string(number) + kSuffix)).string();
}

bool NumberedFileSink::openCurrent()
{
    if (m_number < 0) {
        const std::vector<int64_t> numbers = existingNumbers();
        m_number = numbers.empty() ? 0 : numbers.back();
    }
    const std::string path = pathFor(m_number);
    m_file = std::fopen(path.c_str(), "ab");
    if (!m_file) {
        reportFailure("Failed to create log file: " + path + ": " + std::strerror(errno));
        return false;
    }
    std::error_code error;
    const auto size = fs::file_size(path, error);
    m_size = error ? 0 : static_cast<int64_t>(size);
    return true;
}

void NumberedFileSink::reportFailure(const std::string& line)
{
    if (!m_failing)
        printToConsole(line + " (said once until a line is written again)");
    m_failing = true;
}

void NumberedFileSink::closeFile()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

void NumberedFileSink::startNextFile()
{
    closeFile();
    ++m_number;
    if (openCurrent())
        deleteOldest();
}

void NumberedFileSink::deleteOldest()
{
    std::vector<int64_t> numbers = existingNumbers();
    for (size_t i = 0; numbers.size() - i > static_cast<size_t>(m_maxFiles) && numbers[i] != m_number; ++i) {
        std::error_code error;
        if (!fs::remove(pathFor(numbers[i]), error) && error)
            printToConsole("Failed to delete old log file: " + pathFor(numbers[i]) + ": " + error.message());
    }
}

void NumberedFileSink::sink_it_(const spdlog::details::log_msg& msg)
{
    ++m_linesSeen;
    spdlog::memory_buf_t line;
    formatter_->format(msg, line);

    if (!m_file && !openCurrent())
        return;
    if (m_size >= m_maxFileSize) {
        startNextFile();
        if (!m_file)
            return;
    }
    const size_t written = std::fwrite(line.data(), 1, line.size(), m_file);
    m_size += static_cast<int64_t>(written);
    if (written != line.size()) {
        reportFailure("Failed to write log file: " + pathFor(m_number) + ": " + std::strerror(errno));
        closeFile();  // the next line opens it again
        return;
    }
    m_failing = false;
}

void NumberedFileSink::flush_()
{
    if (m_file)
        std::fflush(m_file);
    {
        std::lock_guard lock(m_flushMutex);
        ++m_flushCount;
        m_linesFlushed = m_linesSeen;
    }
    m_flushed.notify_all();
}

uint64_t NumberedFileSink::flushCount()
{
    std::lock_guard lock(m_flushMutex);
    return m_flushCount;
}

void NumberedFileSink::waitForFlushedLines(uint64_t lines)
{
    std::unique_lock lock(m_flushMutex);
    m_flushed.wait(lock, [&] { return m_linesFlushed >= lines; });
}

void NumberedFileSink::waitForFlushBeyond(uint64_t afterCount)
{
    std::unique_lock lock(m_flushMutex);
    m_flushed.wait(lock, [&] { return m_flushCount > afterCount; });
}

}  // namespace tavrix
