#include "input_relay/plugin_log.h"

#include <QDateTime>
#include <QLocale>

#include <cstdio>

namespace tavrix::input_relay {

QString getTimestampString()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString date = QLocale::c().toString(now, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return QStringLiteral("[%1.%2]").arg(date).arg(now.time().msec(), 3, 10, QLatin1Char('0'));
}

void pluginLog(const QString& message)
{
    pluginPrint(getTimestampString() + message);
}

void pluginPrint(const QString& message)
{
    const QByteArray line = message.toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace tavrix::input_relay
