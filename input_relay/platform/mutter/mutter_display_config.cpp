/*
 * Reads mutter's monitors over D-Bus into a compositor::Layout and sends a wanted layout back as a
 * list of logical monitors. read() and apply() both start with currentState(), whose reply
 * parseCurrentState turns into a MutterState; apply() uses only its serial and whether the layout
 * mode can be changed. The constructor registers the D-Bus types that apply() sends, so this must
 * happen before any request. watch() keeps a single callback, which also marks that the signal is
 * connected.
 */
#include "input_relay/platform/mutter/mutter_display_config.h"

#include "input_relay/platform/compositor/kernel_edid.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>

#include <cmath>
#include <mutex>

namespace tavrix::platform::mutter {

namespace {

const QString kPath = QStringLiteral("/org/gnome/Mutter/DisplayConfig");
const QString kInterface = QStringLiteral("org.gnome.Mutter.DisplayConfig");

// ApplyMonitorsConfig's methods: 1 tries a layout until the session ends,
// 2 also stores it as the user's layout.
constexpr uint32_t kPersistent = 2;
// Global property "layout-mode".
constexpr uint32_t kLogicalLayout = 1;
// Sizes and positions are in physical pixels in this mode; in the logical one they are divided by
// the scale.
constexpr uint32_t kPhysicalLayout = 2;

// One physical monitor inside a logical one, "(ssa{sv})" on the bus.
struct MonitorAssignment {
    QString connector;
    QString modeId;
    QVariantMap properties;
};

// A rectangle of the desktop and the monitors that show it, "(iiduba(ssa{sv}))" on the bus. More
// than one monitor means mirroring.
struct LogicalMonitorConfig {
    int32_t x = 0;
    int32_t y = 0;
    double scale = 1;
    uint32_t transform = 0;
    bool primary = false;
    QList<MonitorAssignment> monitors;
};

}  // namespace
}  // namespace tavrix::platform::mutter

// The macro specialises a Qt template and so must stand outside every namespace, before the types
// are first put in a QVariant. That is why the namespace is closed above and opened again below.
Q_DECLARE_METATYPE(tavrix::platform::mutter::MonitorAssignment)
Q_DECLARE_METATYPE(tavrix::platform::mutter::LogicalMonitorConfig)

namespace tavrix::platform::mutter {
namespace {

// The order of the fields is the wire format and decides the signature mutter checks, so it must
// not change.
QDBusArgument& operator<<(QDBusArgument& arg, const MonitorAssignment& monitor)
{
    arg.beginStructure();
    arg << monitor.connector << monitor.modeId << monitor.properties;
    arg.endStructure();
    return arg;
}

// Nothing here reads this type back, but qDBusRegisterMetaType needs both operators to compile.
const QDBusArgument& operator>>(const QDBusArgument& arg, MonitorAssignment& monitor)
{
    arg.beginStructure();
    arg >> monitor.connector >> monitor.modeId >> monitor.properties;
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const LogicalMonitorConfig& logical)
{
    arg.beginStructure();
    // The nested list is written with the operator for MonitorAssignment above.
    arg << logical.x << logical.y << logical.scale << logical.transform << logical.primary << logical.monitors;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, LogicalMonitorConfig& logical)
{
    arg.beginStructure();
    arg >> logical.x >> logical.y >> logical.scale >> logical.transform >> logical.primary >> logical.monitors;
    arg.endStructure();
    return arg;
}

void registerTypes()
{
    // Registration is for the whole process, so further instances, also on other threads, skip it.
    static std::once_flag once;
    std::call_once(once, [] {
        qDBusRegisterMetaType<MonitorAssignment>();
        qDBusRegisterMetaType<QList<MonitorAssignment>>();
        qDBusRegisterMetaType<LogicalMonitorConfig>();
        qDBusRegisterMetaType<QList<LogicalMonitorConfig>>();
    });
}

// A monitor's identity, "(ssss)": connector, vendor, product, serial.
struct MonitorIdentity {
    QString connector, vendor, product, serial;
};

// Consumes exactly one structure and leaves the reader at the element after it, which both callers
// rely on.
MonitorIdentity readIdentity(const QDBusArgument& arg)
{
    MonitorIdentity identity;
    arg.beginStructure();
    arg >> identity.connector >> identity.vendor >> identity.product >> identity.serial;
    arg.endStructure();
    return identity;
}

// "a((ssss)a(siiddada{sv})a{sv})": each monitor with its modes.
std::vector<compositor::Output> readMonitors(const QDBusArgument& arg)
{
    std::vector<compositor::Output> outputs;
    arg.beginArray();
    while (!arg.atEnd()) {
        compositor::Output output;
        arg.beginStructure();
        const MonitorIdentity identity = readIdentity(arg);
        output.connector = identity.connector;
        output.vendor = identity.vendor;
        output.product = identity.product;
        output.serial = identity.serial;
        arg.beginArray();
        while (!arg.atEnd()) {
            compositor::OutputMode mode;
            double preferredScale = 1;
            QList<double> scales;
            QVariantMap properties;
            arg.beginStructure();
            // The argument is a forward-only reader: each field has to be taken in the order of
            // the signature, including the preferred scale and the scale list, which are not used
            // afterwards.
            arg >> mode.id >> mode.width >> mode.height >> mode.refreshRate >> preferredScale >> scales >> properties;
            arg.endStructure();
            mode.preferred = properties.value(QStringLiteral("is-preferred")).toBool();
            // Taken before the push_back, so the size is the index this mode will get. Without a
            // current mode the field keeps its initial value.
            if (properties.value(QStringLiteral("is-current")).toBool())
                output.currentMode = int(output.modes.size());
            output.modes.push_back(std::move(mode));
        }
        arg.endArray();
        QVariantMap properties;
        // The monitor's own properties come after its modes, so the display name is not known
        // until the mode list has been read to its end.
        arg >> properties;
        arg.endStructure();
        output.displayName = properties.value(QStringLiteral("display-name")).toString();
        outputs.push_back(std::move(output));
    }
    arg.endArray();
    return outputs;
}

// "a(iiduba(ssss)a{sv})": where the monitors are shown.
void readLogicalMonitors(const QDBusArgument& arg, std::vector<compositor::Output>& outputs)
{
    arg.beginArray();
    while (!arg.atEnd()) {
        int32_t x = 0, y = 0;
        double scale = 1;
        uint32_t transform = 0;
        bool primary = false;
        arg.beginStructure();
        arg >> x >> y >> scale >> transform >> primary;
        arg.beginArray();
        while (!arg.atEnd()) {
            const MonitorIdentity identity = readIdentity(arg);
            // Identities are matched by connector alone. Monitors listed in the same logical
            // monitor get the same position, scale and transform, which is how mirroring shows in
            // the layout; an output that no logical monitor names is left untouched.
            for (auto& output : outputs) {
                if (output.connector != identity.connector)
                    continue;
                output.enabled = true;
                output.position = QPoint(x, y);
                output.scale = scale;
                output.transform = int(transform);
                output.primary = primary;
            }
        }
        arg.endArray();
        QVariantMap properties;
        arg >> properties;
        arg.endStructure();
    }
    arg.endArray();
}

// Needs the 0x prefix, so that a plain name or a decimal serial is not mistaken for a number.
// "0x1A2B" gives 6699; "0x" alone or a value over 32 bits gives nullopt.
std::optional<uint32_t> hexNumber(const QString& text)
{
    if (!text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return std::nullopt;
    bool ok = false;
    const uint32_t value = text.mid(2).toUInt(&ok, 16);
    return ok ? std::optional<uint32_t>(value) : std::nullopt;
}

// The manufacturer's three letters as EDID stores them (5 bits each, 'A' = 1).
std::optional<uint32_t> manufacturerNumber(const QString& letters)
{
    if (letters.size() != 3)
        return std::nullopt;
    uint32_t number = 0;
    for (const QChar letter : letters) {
        if (letter < QLatin1Char('A') || letter > QLatin1Char('Z'))
            return std::nullopt;
        // Each letter shifts the earlier ones up by five bits. For GWD the values are 7, 23 and 4:
        // 7, then 7 * 32 + 23 = 247, then 247 * 32 + 4 = 7908.
        number = (number << 5) | uint32_t(letter.unicode() - 'A' + 1);
    }
    return number;
}

}  // namespace

// Takes the numbers from mutter's texts where these are numbers, and otherwise from the kernel's
// EDID for the connector.
void fillEdidNumbers(compositor::Output& output, const QString& drmFolder)
{
    output.vendorNumber = manufacturerNumber(output.vendor).value_or(0);
    const auto product = hexNumber(output.product);
    const auto serial = hexNumber(output.serial);
    output.productNumber = product.value_or(0);
    output.serialNumber = serial.value_or(0);
    // Both have to be numbers. With the product "Touch 13" and the serial "0x00000001" the EDID is
    // still read.
    if (product && serial)
        return;
    // Mutter shows the name and serial descriptors instead of the numbers
    // when the monitor has them: the numbers are in the EDID itself.
    if (const auto edid = compositor::kernelEdid(output.connector, drmFolder)) {
        // All three are replaced together so that they come from one source. When no EDID is
        // found, the values set above stay, with 0 for what could not be read.
        output.vendorNumber = edid->vendorNumber;
        output.productNumber = edid->productNumber;
        output.serialNumber = edid->serialNumber;
    }
}

std::optional<MutterState> parseCurrentState(const QDBusMessage& reply, QString* error)
{
    const auto fail = [&](const QString& why) -> std::optional<MutterState> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // A call that timed out or found no service also arrives as an error message, so this covers
    // more than mutter's own refusals.
    if (reply.type() == QDBusMessage::ErrorMessage)
        return fail(reply.errorName() + QStringLiteral(": ") + reply.errorMessage());
    // The readers below do not check types as they go. The exact signature is what makes their
    // fixed order valid and guarantees the four arguments taken by index.
    if (reply.signature() != QLatin1String("ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv}"))
        return fail(QStringLiteral("GetCurrentState answered with the signature \"%1\"").arg(reply.signature()));
    const QList<QVariant> arguments = reply.arguments();
    MutterState state;
    state.serial = arguments.at(0).toUInt();
    // The monitors must be read first: readLogicalMonitors only fills in outputs that are already
    // in the list.
    state.layout.outputs = readMonitors(arguments.at(1).value<QDBusArgument>());
    readLogicalMonitors(arguments.at(2).value<QDBusArgument>(), state.layout.outputs);
    const QVariantMap properties = qdbus_cast<QVariantMap>(arguments.at(3));
    // A missing property counts as the logical mode, as does any value other than the physical
    // one.
    const uint32_t layoutMode = properties.value(QStringLiteral("layout-mode"), kLogicalLayout).toUInt();
    state.layout.units =
        layoutMode == kPhysicalLayout ? compositor::LayoutUnits::physical : compositor::LayoutUnits::logical;
    state.layoutModeChangeable = properties.value(QStringLiteral("supports-changing-layout-mode")).toBool();
    for (auto& output : state.layout.outputs) {
        // A monitor can be part of a logical monitor without a current mode; it counts as off, so
        // that an enabled output has a mode.
        if (output.currentMode < 0)
            output.enabled = false;
        fillEdidNumbers(output);
    }
    if (const QString outside = compositor::outsideLimits(state.layout); !outside.isEmpty())
        return fail(QStringLiteral("GetCurrentState is out of bounds: ") + outside);
    return state;
}

MutterDisplayConfig::MutterDisplayConfig(QDBusConnection bus) : m_bus(std::move(bus))
{
    registerTypes();
}

MutterDisplayConfig::~MutterDisplayConfig()
{
    unwatch();
}

bool MutterDisplayConfig::available(const QDBusConnection& bus)
{
    // The order matters: a connection that is not open has no interface object, and the last test
    // goes through that pointer.
    return bus.isConnected() && bus.interface()
        && bus.interface()->isServiceRegistered(QString::fromLatin1(kService)).value();
}

std::optional<MutterState> MutterDisplayConfig::currentState(QString* error)
{
    const QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), kPath, kInterface,
                                                             QStringLiteral("GetCurrentState"));
    return parseCurrentState(m_bus.call(call, QDBus::Block, 5000), error);
}

std::optional<compositor::Layout> MutterDisplayConfig::read(QString* error)
{
    auto state = currentState(error);
    if (!state)
        return std::nullopt;
    return std::move(state->layout);
}

bool MutterDisplayConfig::apply(const compositor::Layout& wanted, QString* error)
{
    // The serial ties the request to the state it was made from: mutter
    // refuses a request made from a layout that has changed since.
    const auto state = currentState(error);
    // Nothing has been sent at this point, and currentState has already filled in the reason.
    if (!state)
        return false;
    QList<LogicalMonitorConfig> logicalMonitors;
    for (const auto& output : wanted.outputs) {
        const compositor::OutputMode* mode = output.current();
        // An output without a mode goes into no logical monitor, which is how mutter is told to
        // switch it off.
        if (!mode)
            continue;
        // Looked up again for each output, because appending to the list may move its elements.
        // Two outputs at 0,0 and one at 1920,0 give two logical monitors, the first with two
        // monitors.
        LogicalMonitorConfig* shared = nullptr;
        for (auto& logical : logicalMonitors)
            if (QPoint(logical.x, logical.y) == output.position)
                shared = &logical;  // a mirrored monitor joins its twin
        if (!shared) {
            // Scale, transform and primary come from the first output at this position; those that
            // join later add only their connector and mode.
            logicalMonitors.append({output.position.x(),
                                    output.position.y(),
                                    output.scale,
                                    uint32_t(output.transform),
                                    output.primary,
                                    {}});
            shared = &logicalMonitors.last();
        }
        shared->monitors.append({output.connector, mode->id, {}});
    }
    QVariantMap properties;
    // When mutter cannot change the mode, the property is left out and the wanted units have no
    // effect on the request.
    if (state->layoutModeChangeable)
        properties.insert(QStringLiteral("layout-mode"),
                          wanted.units == compositor::LayoutUnits::physical ? kPhysicalLayout : kLogicalLayout);
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), kPath, kInterface,
                                                       QStringLiteral("ApplyMonitorsConfig"));
    // The order is that of the method's parameters: serial, method, logical monitors, properties.
    // The list must be wrapped in a QVariant, which works only for registered types.
    call << state->serial << kPersistent << QVariant::fromValue(logicalMonitors) << properties;
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, 10000);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        if (error)
            *error = reply.errorName() + QStringLiteral(": ") + reply.errorMessage();
        return false;
    }
    return true;
}

bool MutterDisplayConfig::watch(std::function<void()> changed)
{
    // Drops an earlier watch first, so that the signal is not connected twice and only the newest
    // callback is called.
    unwatch();
    m_changed = std::move(changed);
    // The slot is looked up by name at run time, so renaming onMonitorsChanged without changing
    // this text would compile and then fail to connect.
    return m_bus.connect(QString::fromLatin1(kService), kPath, kInterface, QStringLiteral("MonitorsChanged"), this,
                         SLOT(onMonitorsChanged()));
}

void MutterDisplayConfig::unwatch()
{
    // Makes repeated calls harmless, including the one from the destructor after an explicit
    // unwatch.
    if (!m_changed)
        return;
    m_bus.disconnect(QString::fromLatin1(kService), kPath, kInterface, QStringLiteral("MonitorsChanged"), this,
                     SLOT(onMonitorsChanged()));
    m_changed = nullptr;
}

// The callback gets no data: it only learns that something changed and has to call read() for the
// new layout. Serials from before the change are out of date by then, which is why apply() fetches
// its own.
void MutterDisplayConfig::onMonitorsChanged()
{
    if (m_changed)
        m_changed();
}

}  // namespace tavrix::platform::mutter
