#pragma once
// Reads one of the program's own files whole, safely whatever is found in its
// place: only a regular file is read (a FIFO, a device or a link to one is
// refused at once instead of blocking or never ending) and only up to a size
// limit suited to the file.

#include <QByteArray>
#include <QString>

namespace tavrix::engine {

struct RegularFileRead {
    enum class Status { read, missing, refused };
    Status status = Status::missing;
    QByteArray bytes;  // the whole file, when read
    QString problem;   // why it was refused, to follow the path: "is not a regular file", …
};

RegularFileRead readRegularFile(const QString& path, qint64 maxBytes);

}  // namespace tavrix::engine
