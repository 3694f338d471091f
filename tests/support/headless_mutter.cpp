#include "tests/support/headless_mutter.h"

#include <QDBusArgument>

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

std::map<QString, MutterPlacement> HeadlessMutter::placements() const
{
    std::map<QString, MutterPlacement> placed;
    const QDBusMessage reply = callDisplayConfig(QStringLiteral("GetCurrentState"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 3)
        return placed;
    // a(iiduba(ssss)a{sv}): x, y, scale, transform, primary, monitors, properties
    const QDBusArgument logicals = reply.arguments().at(2).value<QDBusArgument>();
    logicals.beginArray();
    while (!logicals.atEnd()) {
        MutterPlacement placement;
        double scale = 1;
        logicals.beginStructure();
        logicals >> placement.x >> placement.y >> scale >> placement.transform >> placement.primary;
        logicals.beginArray();
        while (!logicals.atEnd()) {
            QString connector, vendor, product, serial;
            logicals.beginStructure();
            logicals >> connector >> vendor >> product >> serial;
            logicals.endStructure();
            placed[connector] = placement;
        }
        logicals.endArray();
        QVariantMap properties;
        logicals >> properties;
        logicals.endStructure();
    }
    logicals.endArray();
    return placed;
}

}  // namespace tavrix::test
