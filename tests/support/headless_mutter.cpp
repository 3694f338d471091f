#include "tests/support/headless_mutter.h"

#include <QStandardPaths>

namespace tavrix::test {

HeadlessMutter::HeadlessMutter() : HeadlessSession(QStringLiteral("tavrix-mutter"), QStringLiteral("GNOME")) { }

CompositorStart HeadlessMutter::start(const QList<QSize>& monitors, int readyTimeoutMs)
{
    stop();
    const QString program = QStandardPaths::findExecutable(QStringLiteral("mutter"));
    if (program.isEmpty())
        return {CompositorStart::Status::NotInstalled, QStringLiteral("mutter is not installed (Debian: mutter)")};
    QStringList arguments{QStringLiteral("--headless"), QStringLiteral("--wayland"), QStringLiteral("--no-x11"),
                          QStringLiteral("--wayland-display"), waylandDisplay()};
    for (const QSize& size : monitors)
        arguments << QStringLiteral("--virtual-monitor")
                  << QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    QString failure = open();
    if (failure.isEmpty())
        failure = launch(program, arguments);
    if (failure.isEmpty())
        failure = waitUntil(
            [this] {
                return callDisplayConfig(QStringLiteral("GetCurrentState")).type() == QDBusMessage::ReplyMessage;
            },
            readyTimeoutMs, QStringLiteral("answer from %1").arg(QLatin1String(kService)));
    if (!failure.isEmpty()) {
        stop();
        return {CompositorStart::Status::Failed, QStringLiteral("headless mutter: ") + failure};
    }
    return {CompositorStart::Status::Running, {}};
}

QDBusMessage HeadlessMutter::callDisplayConfig(const QString& method, const QVariantList& arguments,
                                               int timeoutMs) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                       QLatin1String(kInterface), method);
    call.setArguments(arguments);
    return sessionBus().call(call, QDBus::Block, timeoutMs);
}

}  // namespace tavrix::test
