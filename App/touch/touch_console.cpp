#include "App/touch/touch_console.h"

#include "App/core/scheduler.h"

#include <cstdio>

namespace tavrix {

namespace {

void writeToStdout(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
}

TouchConsole::Sink& sink()
{
    static TouchConsole::Sink current = writeToStdout;
    return current;
}

}  // namespace

QString TouchConsole::timestamp() const
{
    const QTime t = m_scheduler.wallClock().time();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", t.hour(), t.minute(), t.second(), t.msec());
    return QString::fromLatin1(text);
}

void TouchConsole::stamped(const char* marker, const QString& message) const
{
    if (!enabled())
        return;
    QString line;
    if (marker && *marker) {
        line += QString::fromUtf8(marker);
        line += u' ';
    }
    line += u'[';
    line += timestamp();
    line += QStringLiteral("] ");
    line += message;
    sink()(line);
}

void TouchConsole::print(const QString& line)
{
    if (enabled())
        sink()(line);
}

TouchConsole::Sink TouchConsole::setSink(Sink newSink)
{
    Sink previous = std::move(sink());
    sink() = std::move(newSink);
    return previous;
}

bool TouchConsole::enabled()
{
    return bool(sink());
}

}  // namespace tavrix
