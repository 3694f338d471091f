#pragma once
// An spdlog sink that writes "log_N.log" files in one folder. It continues
// the highest-numbered file, starts number + 1 once the current file has
// reached the size limit (a line is never split across files), and then
// deletes the lowest-numbered files while more than the allowed count exist.
// A file that cannot be opened costs only the line being written: the failure
// is printed to the console and the next line tries again.

#include <spdlog/sinks/base_sink.h>

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace tavrix {

class NumberedFileSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    NumberedFileSink(std::string folder, int64_t maxFileSize, int maxFiles);
    ~NumberedFileSink() override;

    // How many flushes have reached the sink; waitForFlushBeyond(n) blocks
    // until one more than n has, so a caller can wait for the flush it posted.
    uint64_t flushCount();
    void waitForFlushBeyond(uint64_t afterCount);
    // Blocks until `lines` lines have reached the sink and a flush has
    // followed the last of them (a line whose file could not be written
    // counts too: it is as done as it will ever be).
    void waitForFlushedLines(uint64_t lines);

    // "log_N.log" -> N; -1 for any other name.
    static int64_t fileNumber(const std::string& fileName);

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
    void flush_() override;

private:
    std::vector<int64_t> existingNumbers() const;
    std::string pathFor(int64_t number) const;
    bool openCurrent();
    void startNextFile();
    void deleteOldest();
    void closeFile();
    // A failure is printed once, not again for every line while it lasts.
    void reportFailure(const std::string& line);

    std::string m_folder;
    int64_t m_maxFileSize;
    int m_maxFiles;
    std::FILE* m_file = nullptr;
    int64_t m_number = -1;  // -1 until the folder has been looked at
    int64_t m_size = 0;
    bool m_failing = false;  // a failure was printed and no line was written since

    std::mutex m_flushMutex;
    std::condition_variable m_flushed;
    uint64_t m_flushCount = 0;
    uint64_t m_linesSeen = 0;     // under the sink's own mutex
    uint64_t m_linesFlushed = 0;  // under m_flushMutex
};

}  // namespace tavrix
