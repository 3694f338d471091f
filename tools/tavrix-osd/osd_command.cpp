#include "tools/tavrix-osd/osd_command.h"

#include "App/app/services/display_settings_controller.h"
#include "App/hid/device_permission.h"
#include "App/utils/text_format.h"

#include <QMetaProperty>

#include <cmath>

namespace tavrix::osdcli {

namespace {

QMetaProperty fieldProperty(const char* field)
{
    const QMetaObject& meta = DisplaySettingsController::staticMetaObject;
    return meta.property(meta.indexOfProperty(field));
}

QString memberNameOf(const QMetaEnum& meta, int index)
{
    QString name = QString::fromLatin1(meta.key(index));
    if (name.endsWith(QLatin1Char('_')))
        name.chop(1);
    return name;
}

QStringList memberNames(const QMetaEnum& meta)
{
    QStringList names;
    for (int i = 0; i < meta.keyCount(); ++i)
        names << memberNameOf(meta, i);
    return names;
}

// What a setting takes, as the help and the error messages say it.
QString acceptedValues(const osd::Setting& setting)
{
    const QMetaProperty property = fieldProperty(setting.field);
    if (property.isEnumType())
        return QStringLiteral("one of: ") + memberNames(property.enumerator()).join(QStringLiteral(", "));
    const QString range = QStringLiteral("%1..%2").arg(setting.uiMin).arg(setting.uiMax);
    switch (property.metaType().id()) {
    case QMetaType::Bool:
        return QStringLiteral("true or false");
    case QMetaType::Double:
        return QStringLiteral("a number in ") + range;
    default:
        return QStringLiteral("a whole number in ") + range;
    }
}

// The typed UI value of `text` for a setting, or an error.
std::pair<QVariant, QString> parseValue(const osd::Setting& setting, const QString& text)
{
    const QMetaProperty property = fieldProperty(setting.field);
    const QString refusal = QStringLiteral("%1 takes %2").arg(QLatin1String(setting.field), acceptedValues(setting));
    if (property.isEnumType()) {
        const QMetaEnum meta = property.enumerator();
        for (int i = 0; i < meta.keyCount(); ++i) {
            if (memberNameOf(meta, i) == text)
                return {meta.value(i), {}};
        }
        return {{}, refusal};
    }
    switch (property.metaType().id()) {
    case QMetaType::Bool:
        if (text == QLatin1String("true") || text == QLatin1String("1"))
            return {true, {}};
        if (text == QLatin1String("false") || text == QLatin1String("0"))
            return {false, {}};
        return {{}, refusal};
    case QMetaType::Double: {
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok || !std::isfinite(value) || value < setting.uiMin || value > setting.uiMax)
            return {{}, refusal};
        return {value, {}};
    }
    default: {
        bool ok = false;
        const int value = text.toInt(&ok);
        if (!ok || value < setting.uiMin || value > setting.uiMax)
            return {{}, refusal};
        return {value, {}};
    }
    }
}

ParsedCommand failure(const QString& error)
{
    return {std::nullopt, error};
}

}  // namespace

bool isToolSetting(const osd::Setting& setting)
{
    return *setting.field && *setting.queryOperation && *setting.setOperation;
}

QString usageText()
{
    QStringList names;
    for (const osd::Setting& setting : osd::settings()) {
        if (isToolSetting(setting))
            names << QLatin1String(setting.field);
    }
    return QStringLiteral("usage: tavrix-osd get SETTING | set SETTING VALUE | reset | dump\n"
                          "SETTING: %1")
        .arg(names.join(QStringLiteral(", ")));
}

QString helpText()
{
    QString settings;
    for (const osd::Setting& setting : osd::settings()) {
        if (!isToolSetting(setting))
            continue;
        settings += QStringLiteral("    %1 %2\n").arg(QLatin1String(setting.field), -16).arg(acceptedValues(setting));
        if (setting.code == osd::Code::blueLightFilter)
            settings += QStringLiteral("    %1 the monitor has five levels: the value snaps to 0, 25, 50, 75 or 100\n")
                            .arg(QString(), -16);
    }
    return QStringLiteral("NAME\n"
                          "    tavrix-osd - read and change the TAVRIX monitor's on-screen-display settings\n"
                          "\n"
                          "SYNOPSIS\n"
                          "    tavrix-osd get SETTING\n"
                          "    tavrix-osd set SETTING VALUE\n"
                          "    tavrix-osd reset | dump | --help\n"
                          "\n"
                          "DESCRIPTION\n"
                          "    get prints the monitor's current value; set changes it and prints the value the\n"
                          "    monitor took (read back from it); reset restores the factory settings; dump prints\n"
                          "    every setting as NAME VALUE lines. Results go to standard output, diagnostics to\n"
                          "    standard error.\n"
                          "\n"
                          "SETTINGS\n"
                          "%1"
                          "\n"
                          "EXIT STATUS\n"
                          "    0  done\n"
                          "    1  no monitor found, the monitor is present but this user may not open it (the\n"
                          "       message names the udev rule %2 and the command that installs it), or the\n"
                          "       monitor did not answer\n"
                          "    2  usage error; nothing was sent\n")
        .arg(settings, QLatin1String(kUdevRuleFileName));
}

ParsedCommand parseCommand(const QStringList& args)
{
    if (args.isEmpty())
        return failure(QStringLiteral("no command given"));
    const QString& action = args[0];
    if (action == QLatin1String("reset") || action == QLatin1String("dump")) {
        if (args.size() != 1)
            return failure(action + QStringLiteral(" takes no arguments"));
        OsdCommand command;
        command.action = action == QLatin1String("reset") ? OsdCommand::Action::reset : OsdCommand::Action::dump;
        return {command, {}};
    }
    const bool isGet = action == QLatin1String("get");
    if (!isGet && action != QLatin1String("set"))
        return failure(QStringLiteral("unknown command: ") + action);
    if (args.size() != (isGet ? 2 : 3))
        return failure(isGet ? QStringLiteral("get takes one SETTING") : QStringLiteral("set takes SETTING and VALUE"));
    const osd::Setting* setting = osd::settingForField(args[1]);
    if (!setting || !isToolSetting(*setting))
        return failure(QStringLiteral("unknown setting: ") + args[1]);
    OsdCommand command{isGet ? OsdCommand::Action::get : OsdCommand::Action::set, setting, {}};
    if (!isGet) {
        auto [value, error] = parseValue(*setting, args[2]);
        if (!error.isEmpty())
            return failure(error);
        command.value = value;
    }
    return {command, {}};
}

QString formatFieldValue(const char* field, const QVariant& value)
{
    const QMetaProperty property = fieldProperty(field);
    if (property.isEnumType()) {
        const QMetaEnum meta = property.enumerator();
        for (int i = 0; i < meta.keyCount(); ++i) {
            if (meta.value(i) == value.toInt())
                return memberNameOf(meta, i);
        }
        return value.toString();
    }
    switch (property.metaType().id()) {
    case QMetaType::Double:
        return text::real(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return value.toString();
    }
}

}  // namespace tavrix::osdcli
