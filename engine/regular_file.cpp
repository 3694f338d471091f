#include "engine/regular_file.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrix::engine {

namespace {

RegularFileRead refused(const QString& why)
{
    return {RegularFileRead::Status::refused, {}, why};
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

RegularFileRead readRegularFile(const QString& path, qint64 maxBytes)
{
    // Non-blocking: opening a FIFO would otherwise wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return {};
        return refused(QStringLiteral("cannot be opened: %1").arg(systemError(errno)));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    struct stat info { };
    if (::fstat(fd, &info) != 0)
        return refused(QStringLiteral("cannot be read: %1").arg(systemError(errno)));
    if (!S_ISREG(info.st_mode))
        return refused(QStringLiteral("is not a regular file"));
    const QString tooLarge = QStringLiteral("is larger than %1 bytes").arg(maxBytes);
    if (info.st_size > maxBytes)
        return refused(tooLarge);

    RegularFileRead result{RegularFileRead::Status::read, {}, {}};
    result.bytes.resize(static_cast<qsizetype>(info.st_size));
    qint64 filled = 0;
    // The file may grow while it is read: one byte past the limit tells.
    char spare = 0;
    while (true) {
        char* target = filled < result.bytes.size() ? result.bytes.data() + filled : &spare;
        const qint64 room = filled < result.bytes.size() ? result.bytes.size() - filled : 1;
        const ssize_t n = ::read(fd, target, static_cast<size_t>(room));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return refused(QStringLiteral("cannot be read: %1").arg(systemError(errno)));
        if (n == 0)
            break;
        if (target == &spare) {
            if (result.bytes.size() >= maxBytes)
                return refused(tooLarge);
            result.bytes.append(spare);
        }
        filled += n;
    }
    result.bytes.truncate(static_cast<qsizetype>(filled));
    return result;
}

}  // namespace tavrix::engine
