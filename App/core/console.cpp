#include "App/core/console.h"

namespace tavrix::Console {

namespace {
Sink& current()
{
    static Sink sink = streamSink(stdout);
    return sink;
}
}  // namespace

Sink streamSink(std::FILE* stream)
{
    return [stream](const QString& line) {
        const QByteArray bytes = line.toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
        std::fputc('\n', stream);
        // Whole lines as they happen, also into a file or the journal.
        std::fflush(stream);
    };
}

void print(const QString& line)
{
    if (const Sink& sink = current())
        sink(line);
}

Sink setSink(Sink sink)
{
    Sink previous = std::move(current());
    current() = std::move(sink);
    return previous;
}

bool enabled()
{
    return bool(current());
}

}  // namespace tavrix::Console
