#include "script_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrix::monitorsim {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) { }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

std::string sizeText(std::size_t bytes)
{
    if (bytes % (1024 * 1024) == 0)
        return std::to_string(bytes / (1024 * 1024)) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

std::string readScriptFile(const std::string& path, std::string& text, std::chrono::milliseconds idleTimeout,
                           std::size_t maxSize)
{
    // Non-blocking open: opening a FIFO for reading would otherwise wait for a
    // writer without any limit.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return "cannot read " + path + ": " + std::strerror(errno);
    struct stat info { };
    if (::fstat(fd.get(), &info) != 0)
        return "cannot read " + path + ": " + std::strerror(errno);
    if (S_ISDIR(info.st_mode))
        return "cannot read " + path + ": it is a directory, not a script";

    text.clear();
    char chunk[16 * 1024];
    while (true) {
        // Waiting first: a FIFO without a writer yet reads as empty, not as
        // its end.
        pollfd ready{fd.get(), POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(idleTimeout.count()));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled < 0)
            return "cannot read " + path + ": " + std::strerror(errno);
        if (polled == 0)
            return "cannot read " + path + ": nothing arrived for " + std::to_string(idleTimeout.count()) + " ms";
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n < 0)
            return "cannot read " + path + ": " + std::strerror(errno);
        if (n == 0)
            return {};
        if (text.size() + static_cast<std::size_t>(n) > maxSize)
            return path + " is larger than " + sizeText(maxSize) + "; a gesture script is much smaller";
        text.append(chunk, static_cast<std::size_t>(n));
    }
}

}  // namespace tavrix::monitorsim
