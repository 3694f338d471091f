/*
 * Turns the JSON that kscreen-doctor prints into a compositor::Layout, and a wanted layout back
 * into one command line for the same tool. read() runs the tool with -j and hands its standard
 * output to parseKScreenJson; apply() sends what applyArguments builds through the same run(). A
 * parse gives a whole layout or nullopt with a reason, so a caller does not get half of the
 * outputs. Nothing is cached between calls: each read starts a new process.
 */
#include "input_relay/platform/kwin/kscreen_doctor_config.h"

#include "input_relay/platform/compositor/kernel_edid.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <cmath>
#include <map>

namespace tavrix::platform::kwin {

namespace {

// Plasma's rotations: none, left (a quarter turn counter-clockwise),
// inverted, right; as wl_output transforms 0, 1, 2, 3.
const std::map<int, int> kTransformOfRotation = {{1, 0}, {2, 1}, {4, 2}, {8, 3}};
// Indexed by the transform, so the order must agree with the values of kTransformOfRotation:
// Plasma's 8 becomes transform 3, which is "right" here.
const char* const kRotationNames[] = {"none", "left", "inverted", "right"};

// A JSON number that is a whole int, or nullopt.
std::optional<int> wholeNumber(const QJsonValue& value)
{
    // Strings are refused even when they hold digits; idText deals with those itself.
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The negated comparison also refuses NaN, and the bound keeps the cast to int in range.
    // 1920.0 passes as 1920, 1920.5 gives nullopt.
    if (!(std::abs(number) < 1e9) || number != std::floor(number))
        return std::nullopt;
    return int(number);
}

// A mode or an output id: Plasma writes them as strings or as numbers.
QString idText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    // Both forms end as the same text, so a currentModeId of 71 matches a mode whose id is "71".
    // Other values give an empty string, which readMode treats as a missing id.
    if (const auto number = wholeNumber(value))
        return QString::number(*number);
    return {};
}

// An id and a positive whole size are required; a missing refresh rate is tolerated and reads as
// 0.
std::optional<compositor::OutputMode> readMode(const QJsonObject& object)
{
    compositor::OutputMode mode;
    mode.id = idText(object.value(QLatin1String("id")));
    const QJsonObject size = object.value(QLatin1String("size")).toObject();
    const auto width = wholeNumber(size.value(QLatin1String("width")));
    const auto height = wholeNumber(size.value(QLatin1String("height")));
    if (mode.id.isEmpty() || !width || !height || *width <= 0 || *height <= 0)
        return std::nullopt;
    mode.width = *width;
    mode.height = *height;
    mode.refreshRate = object.value(QLatin1String("refreshRate")).toDouble();
    return mode;
}

}  // namespace

std::optional<compositor::Layout> parseKScreenJson(const QByteArray& json, QString* error)
{
    // `error` may be null, in which case the reason is dropped and only nullopt tells of the
    // failure.
    const auto fail = [&](const QString& why) -> std::optional<compositor::Layout> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // A syntax error and a valid document whose top level is an array both end here.
    if (!document.isObject())
        return fail(QStringLiteral("kscreen-doctor printed no JSON object (%1)").arg(parseError.errorString()));
    const QJsonValue outputs = document.object().value(QLatin1String("outputs"));
    if (!outputs.isArray())
        return fail(QStringLiteral("kscreen-doctor's JSON has no \"outputs\" list"));

    compositor::Layout layout;
    layout.units = compositor::LayoutUnits::logical;
    for (const QJsonValue& value : outputs.toArray()) {
        const QJsonObject object = value.toObject();
        compositor::Output output;
        output.connector = object.value(QLatin1String("name")).toString();
        if (output.connector.isEmpty())
            return fail(QStringLiteral("an output in kscreen-doctor's JSON has no name"));
        // A missing "connected" counts as connected. Unplugged outputs are skipped before their
        // modes are read, so an incomplete mode list on one of them cannot fail the whole reading.
        if (!object.value(QLatin1String("connected")).toBool(true))
            continue;
        // May be empty when the output has no current mode. That matches nothing below, because
        // readMode refuses modes with an empty id.
        const QString currentId = idText(object.value(QLatin1String("currentModeId")));
        const QStringList preferred = [&] {
            QStringList ids;
            for (const QJsonValue& id : object.value(QLatin1String("preferredModes")).toArray())
                ids << idText(id);
            return ids;
        }();
        for (const QJsonValue& modeValue : object.value(QLatin1String("modes")).toArray()) {
            auto mode = readMode(modeValue.toObject());
            if (!mode)
                return fail(QStringLiteral("output %1 has a mode without an id or a size").arg(output.connector));
            mode->preferred = preferred.contains(mode->id);
            // Taken before the push_back, so size() is the index this mode is about to get: for
            // modes 1, 2, 3 with 2 current, the list holds one entry at this point and currentMode
            // becomes 1.
            if (mode->id == currentId)
                output.currentMode = int(output.modes.size());
            output.modes.push_back(std::move(*mode));
        }
        // An output that Plasma calls enabled but whose current mode is not in its list is
        // reported as off, so an enabled output has a valid mode index.
        output.enabled = object.value(QLatin1String("enabled")).toBool() && output.currentMode >= 0;
        const QJsonObject position = object.value(QLatin1String("pos")).toObject();
        // A coordinate that is missing or not whole becomes 0 and does not fail the reading.
        output.position = QPoint(wholeNumber(position.value(QLatin1String("x"))).value_or(0),
                                 wholeNumber(position.value(QLatin1String("y"))).value_or(0));
        output.scale = object.value(QLatin1String("scale")).toDouble(1.0);
        // A missing rotation reads as 1, which is no rotation; a value outside the table also
        // falls back to transform 0.
        const auto transform = kTransformOfRotation.find(object.value(QLatin1String("rotation")).toInt(1));
        output.transform = transform == kTransformOfRotation.end() ? 0 : transform->second;
        // Plasma 5.27 orders outputs by priority (1 is the main one); older
        // versions say "primary".
        output.primary = object.contains(QLatin1String("priority"))
            ? object.value(QLatin1String("priority")).toInt() == 1
            : object.value(QLatin1String("primary")).toBool();
        // The identity comes from the kernel's EDID for this connector, not from the JSON. Without
        // one the fields keep their initial values and the output is still listed.
        if (const auto edid = compositor::kernelEdid(output.connector)) {
            output.vendor = edid->manufacturer;
            output.product = edid->monitorName;
            output.vendorNumber = edid->vendorNumber;
            output.productNumber = edid->productNumber;
            output.serialNumber = edid->serialNumber;
        }
        layout.outputs.push_back(std::move(output));
    }
    // Runs last because it judges the layout as a whole; a single value out of range rejects all
    // of the outputs.
    if (const QString outside = compositor::outsideLimits(layout); !outside.isEmpty())
        return fail(QStringLiteral("kscreen-doctor's JSON is out of bounds: ") + outside);
    return layout;
}

// Outputs for which current() gives no mode are left out, so the command says nothing about them.
// A primary output DP-1 with mode 12 at 1920,0, transform 1 and scale 1.25 gives
// output.DP-1.mode.12, output.DP-1.position.1920,0, output.DP-1.rotation.left,
// output.DP-1.scale.1.25 and output.DP-1.primary.
QStringList applyArguments(const compositor::Layout& wanted)
{
    QStringList arguments;
    for (const auto& output : wanted.outputs) {
        const compositor::OutputMode* mode = output.current();
        if (!mode)
            continue;
        const QString prefix = QStringLiteral("output.%1.").arg(output.connector);
        arguments << prefix + QStringLiteral("mode.") + mode->id;
        arguments << prefix + QStringLiteral("position.%1,%2").arg(output.position.x()).arg(output.position.y());
        // The mask keeps the index inside the four names: a transform of 5 is written as 1,
        // "left".
        arguments << prefix + QStringLiteral("rotation.") + QLatin1String(kRotationNames[output.transform & 3]);
        // QString::number writes a point as the decimal separator in every locale, with at most
        // six significant digits.
        arguments << prefix + QStringLiteral("scale.") + QString::number(output.scale);
        if (output.primary)
            arguments << prefix + QStringLiteral("primary");
    }
    return arguments;
}

// The runner is held by reference and must outlive this object.
KScreenDoctorConfig::KScreenDoctorConfig(ProcessRunner& processes, QString program)
    : m_processes(processes), m_program(std::move(program))
{
}

ProcessResult KScreenDoctorConfig::run(const QStringList& arguments, int timeoutMs)
{
    // kscreen-doctor talks to KWin as a Wayland client: it must not inherit
    // another Qt platform (under "offscreen" it silently describes a made-up
    // screen instead of KWin's outputs).
    const QString env = QStandardPaths::findExecutable(QStringLiteral("env"));
    // Without an `env` tool the program still runs, but with the inherited platform setting.
    if (env.isEmpty())
        return m_processes.run(m_program, arguments, timeoutMs);
    // `env` takes assignments first, then the program and its arguments, so this order is fixed.
    // The variable is set for the child alone and this process keeps its own platform.
    return m_processes.run(env, QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland"), m_program} + arguments,
                           timeoutMs);
}

std::optional<compositor::Layout> KScreenDoctorConfig::read(QString* error)
{
    const ProcessResult result = run({QStringLiteral("-j")}, 10000);
    // The exit code means something only once the process has started, so the message says "not
    // started" in its place otherwise.
    if (!result.started || result.exitCode != 0) {
        if (error)
            *error = QStringLiteral("kscreen-doctor -j failed (%1): %2")
                         .arg(result.started ? QString::number(result.exitCode) : QStringLiteral("not started"),
                              QString::fromLocal8Bit(result.standardError).trimmed());
        return std::nullopt;
    }
    return parseKScreenJson(result.standardOutput, error);
}

bool KScreenDoctorConfig::apply(const compositor::Layout& wanted, QString* error)
{
    // All outputs go into one run, so the tool sees the whole layout together and not a series of
    // steps between the old and the new one.
    const ProcessResult result = run(applyArguments(wanted), 15000);
    if (result.started && result.exitCode == 0)
        return true;
    // Both streams are joined, standard error first, so a complaint on either one reaches the
    // caller.
    if (error)
        *error = QStringLiteral("kscreen-doctor failed (%1): %2")
                     .arg(result.started ? QString::number(result.exitCode) : QStringLiteral("not started"),
                          QString::fromLocal8Bit(result.standardError + result.standardOutput).trimmed());
    return false;
}

}  // namespace tavrix::platform::kwin
