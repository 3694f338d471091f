/*
 * Answers mutter's two display configuration calls out of one JSON object, so a client reads back
 * through GetCurrentState what it last set through ApplyMonitorsConfig. The constructor registers
 * the D-Bus types, publish puts the object on a bus, and handleMessage then passes each call to
 * currentState or apply. currentState builds its reply from the JSON afresh on every call. apply
 * records the request, checks it and writes an accepted layout into that same JSON before it
 * signals the change.
 */
#include "tests/plugin_compositor/fake_mutter_service.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QJsonArray>

namespace tavrix::test {
namespace {

const QString kService = QStringLiteral("org.gnome.Mutter.DisplayConfig");
const QString kPath = QStringLiteral("/org/gnome/Mutter/DisplayConfig");
const QString kInterface = QStringLiteral("org.gnome.Mutter.DisplayConfig");

// GetCurrentState's parts, in the shapes QtDBus needs to write them.
struct Identity {
    QString connector, vendor, product, serial;
};
struct Mode {
    QString id;
    int32_t width = 0, height = 0;
    double rate = 0, preferredScale = 1;
    QList<double> scales;
    QVariantMap properties;
};
struct Monitor {
    Identity identity;
    QList<Mode> modes;
    QVariantMap properties;
};
struct Logical {
    int32_t x = 0, y = 0;
    double scale = 1;
    uint32_t transform = 0;
    bool primary = false;
    // Full identities, not connectors: the state reply names a monitor by all four strings, while
    // an apply request names it by connector alone.
    QList<Identity> monitors;
    QVariantMap properties;
};

}  // namespace
}  // namespace tavrix::test

// The macro specialises a Qt template, so it has to stand at global scope, between the closed and
// reopened namespaces. It must also come before the first qDBusRegisterMetaType or
// QVariant::fromValue on these types.
Q_DECLARE_METATYPE(tavrix::test::Identity)
Q_DECLARE_METATYPE(tavrix::test::Mode)
Q_DECLARE_METATYPE(tavrix::test::Monitor)
Q_DECLARE_METATYPE(tavrix::test::Logical)

namespace tavrix::test {
namespace {

// The order of the streamed fields is the wire format, here (ssss). QtDBus registers a type with
// both a writing and a reading operator, so the pair must exist and agree even though the service
// only sends these structures.
QDBusArgument& operator<<(QDBusArgument& a, const Identity& s)
{
    a.beginStructure();
    a << s.connector << s.vendor << s.product << s.serial;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, Identity& s)
{
    a.beginStructure();
    a >> s.connector >> s.vendor >> s.product >> s.serial;
    a.endStructure();
    return a;
}
// Goes out as (siiddada{sv}). Moving a field or changing its C++ type changes that signature, and
// a client that unpacks by position would no longer match.
QDBusArgument& operator<<(QDBusArgument& a, const Mode& m)
{
    a.beginStructure();
    a << m.id << m.width << m.height << m.rate << m.preferredScale << m.scales << m.properties;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, Mode& m)
{
    a.beginStructure();
    a >> m.id >> m.width >> m.height >> m.rate >> m.preferredScale >> m.scales >> m.properties;
    a.endStructure();
    return a;
}
QDBusArgument& operator<<(QDBusArgument& a, const Monitor& m)
{
    a.beginStructure();
    a << m.identity << m.modes << m.properties;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, Monitor& m)
{
    a.beginStructure();
    a >> m.identity >> m.modes >> m.properties;
    a.endStructure();
    return a;
}
QDBusArgument& operator<<(QDBusArgument& a, const Logical& l)
{
    a.beginStructure();
    a << l.x << l.y << l.scale << l.transform << l.primary << l.monitors << l.properties;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, Logical& l)
{
    a.beginStructure();
    a >> l.x >> l.y >> l.scale >> l.transform >> l.primary >> l.monitors >> l.properties;
    a.endStructure();
    return a;
}

// The reply carries QList<Monitor> and QList<Logical> inside QVariants, and QtDBus can only
// marshal a QVariant whose type is registered. The element types need it too, since even an empty
// array has to state its element signature.
void registerTypes()
{
    qDBusRegisterMetaType<Identity>();
    qDBusRegisterMetaType<QList<Identity>>();
    qDBusRegisterMetaType<Mode>();
    qDBusRegisterMetaType<QList<Mode>>();
    qDBusRegisterMetaType<Monitor>();
    qDBusRegisterMetaType<QList<Monitor>>();
    qDBusRegisterMetaType<Logical>();
    qDBusRegisterMetaType<QList<Logical>>();
}

Identity identityOf(const QJsonObject& monitor)
{
    return {monitor.value("connector").toString(), monitor.value("vendor").toString(),
            monitor.value("product").toString(), monitor.value("serial").toString()};
}

// An unknown connector gives an empty object, which identityOf turns into four empty strings
// rather than an error.
QJsonObject monitorNamed(const QJsonObject& state, const QString& connector)
{
    for (const QJsonValue& monitor : state.value("monitors").toArray())
        if (monitor.toObject().value("connector").toString() == connector)
            return monitor.toObject();
    return {};
}

}  // namespace

FakeMutterService::FakeMutterService(QJsonObject initial) : state(std::move(initial))
{
    registerTypes();
}

bool FakeMutterService::publish(QDBusConnection bus)
{
    // The object goes first, so a client that sees the service name appear already finds something
    // at the path. If the object can't be registered, the name isn't requested.
    return bus.registerVirtualObject(kPath, this) && bus.registerService(kService);
}

QString FakeMutterService::introspect(const QString&) const
{
    return {};
}

bool FakeMutterService::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    // A call that names no interface, which D-Bus allows, is turned away here as well. Returning
    // false leaves the message to QtDBus.
    if (message.interface() != kInterface)
        return false;
    if (message.member() == QLatin1String("GetCurrentState")) {
        ++stateCalls;
        return connection.send(currentState(message));
    }
    if (message.member() == QLatin1String("ApplyMonitorsConfig"))
        return connection.send(apply(message, connection));
    return false;
}

QDBusMessage FakeMutterService::currentState(const QDBusMessage& call) const
{
    QList<Monitor> monitors;
    for (const QJsonValue& value : state.value("monitors").toArray()) {
        const QJsonObject monitor = value.toObject();
        Monitor out{identityOf(monitor), {}, {{"display-name", monitor.value("displayName").toString()}}};
        for (const QJsonValue& modeValue : monitor.value("modes").toArray()) {
            const QJsonObject mode = modeValue.toObject();
            QList<double> scales;
            // The default applies when the fixture leaves the scales out. The first entry doubles
            // as the preferred scale, so a list that is given needs at least one: [1.0, 2.0] sends
            // 1.0 as preferred and both as supported.
            for (const QJsonValue& scale : mode.value("scales").toArray({1.0}))
                scales << scale.toDouble();
            out.modes << Mode{
                mode.value("id").toString(),
                mode.value("width").toInt(),
                mode.value("height").toInt(),
                mode.value("rate").toDouble(),
                scales.first(),
                scales,
                {{"is-current", mode.value("current").toBool()}, {"is-preferred", mode.value("preferred").toBool()}}};
        }
        monitors << out;
    }
    QList<Logical> logicals;
    for (const QJsonValue& value : state.value("logicalMonitors").toArray()) {
        const QJsonObject logical = value.toObject();
        Logical out{logical.value("x").toInt(),
                    logical.value("y").toInt(),
                    logical.value("scale").toDouble(1.0),
                    uint32_t(logical.value("transform").toInt()),
                    logical.value("primary").toBool(),
                    {},
                    {}};
        // The JSON holds connectors only, and the rest of the identity comes from the monitors
        // list. With the header's fixture, "DP-1" becomes DP-1, GWD, 0x4140, 0x00000007.
        for (const QJsonValue& connector : logical.value("monitors").toArray())
            out.monitors << identityOf(monitorNamed(state, connector.toString()));
        logicals << out;
    }
    // A QVariant takes its C++ type onto the bus, so without the cast layout-mode would go out as
    // a signed integer. A fixture without layoutMode reports 1.
    const QVariantMap properties{{"layout-mode", uint32_t(state.value("layoutMode").toInt(1))},
                                 {"supports-changing-layout-mode", state.value("supportsChangingLayoutMode").toBool()}};
    QDBusMessage reply = call.createReply();
    reply << uint32_t(state.value("serial").toInt()) << QVariant::fromValue(monitors) << QVariant::fromValue(logicals)
          << QVariant::fromValue(properties);
    return reply;
}

QDBusMessage FakeMutterService::apply(const QDBusMessage& call, const QDBusConnection& connection)
{
    // Everything below unpacks by position, so a call of another shape has to be turned away
    // first. Such a call leaves no entry in applied.
    if (call.signature() != QLatin1String("uua(iiduba(ssa{sv}))a{sv}"))
        return call.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("wrong signature ") + call.signature());
    AppliedConfig config;
    config.serial = call.arguments().at(0).toUInt();
    config.method = call.arguments().at(1).toUInt();
    // The const matters: QDBusArgument overloads beginStructure, and the const version is the one
    // that reads.
    const QDBusArgument logicals = call.arguments().at(2).value<QDBusArgument>();
    logicals.beginArray();
    while (!logicals.atEnd()) {
        AppliedLogicalMonitor logical;
        logicals.beginStructure();
        logicals >> logical.x >> logical.y >> logical.scale >> logical.transform >> logical.primary;
        logicals.beginArray();
        // atEnd speaks of the innermost open container, so each begin needs its matching end
        // before the outer loop tests again.
        while (!logicals.atEnd()) {
            QString connector, mode;
            QVariantMap properties;
            logicals.beginStructure();
            logicals >> connector >> mode >> properties;
            logicals.endStructure();
            logical.monitors.push_back({connector, mode});
        }
        logicals.endArray();
        logicals.endStructure();
        config.logicalMonitors.push_back(logical);
    }
    logicals.endArray();
    config.properties = qdbus_cast<QVariantMap>(call.arguments().at(3));
    // Recorded ahead of the checks below, so a test can also inspect requests that were stale,
    // refused or only verified.
    applied.push_back(config);

    // An accepted apply doesn't advance the serial in state. With 7 in the fixture, a second
    // request carrying 7 passes too, until a test changes the value.
    if (config.serial != uint32_t(state.value("serial").toInt()))
        return call.createErrorReply(QDBusError::AccessDenied,
                                     QStringLiteral("The requested configuration is based on stale information"));
    if (!refusal.isEmpty())
        return call.createErrorReply(QDBusError::InvalidArgs, refusal);
    // Method 0 only verifies: the request has passed the checks, but state stays as it is and no
    // signal goes out.
    if (config.method == 0)
        return call.createReply();

    // Show what was asked: modes, places, turns and the primary monitor.
    QJsonArray monitors = state.value("monitors").toArray();
    QJsonArray newLogicals;
    // The new list replaces the old one whole. A monitor the request doesn't mention keeps its
    // modes but belongs to no logical monitor afterwards.
    for (const AppliedLogicalMonitor& logical : config.logicalMonitors) {
        QJsonArray connectors;
        for (const auto& [connector, modeId] : logical.monitors) {
            connectors.append(connector);
            for (int i = 0; i < monitors.size(); ++i) {
                // QJsonObject and QJsonArray are values, so each level is a copy that must be
                // stored back: mode into modes, modes into monitor, monitor into monitors, and
                // finally monitors into state.
                QJsonObject monitor = monitors[i].toObject();
                if (monitor.value("connector").toString() != connector)
                    continue;
                QJsonArray modes = monitor.value("modes").toArray();
                for (int m = 0; m < modes.size(); ++m) {
                    QJsonObject mode = modes[m].toObject();
                    // Each mode of the monitor is rewritten, so choosing one clears the previous
                    // choice. An id that matches none leaves the monitor without a current mode.
                    mode.insert("current", mode.value("id").toString() == modeId);
                    modes[m] = mode;
                }
                monitor.insert("modes", modes);
                monitors[i] = monitor;
            }
        }
        newLogicals.append(QJsonObject{{"x", logical.x},
                                       {"y", logical.y},
                                       {"scale", logical.scale},
                                       {"transform", int(logical.transform)},
                                       {"primary", logical.primary},
                                       {"monitors", connectors}});
    }
    state.insert("monitors", monitors);
    state.insert("logicalMonitors", newLogicals);
    if (config.properties.contains("layout-mode"))
        state.insert("layoutMode", int(config.properties.value("layout-mode").toUInt()));
    // Sent once state is complete, so a client that reacts with GetCurrentState gets the new
    // layout. The signal goes out ahead of the reply, which handleMessage sends after this
    // returns.
    connection.send(QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("MonitorsChanged")));
    return call.createReply();
}

}  // namespace tavrix::test
