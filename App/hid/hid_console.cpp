#include "App/hid/hid_console.h"

namespace tavrix::hid {

namespace {
std::FILE* g_stream = stdout;
}

void print(const QString& line)
{
    if (!g_stream)
        return;
    const QByteArray text = line.toUtf8();
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), g_stream);
    std::fputc('\n', g_stream);
    std::fflush(g_stream);
}

void setPrintStream(std::FILE* stream)
{
    g_stream = stream;
}

}  // namespace tavrix::hid
