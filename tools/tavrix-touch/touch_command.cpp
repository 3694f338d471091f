#include "tools/tavrix-touch/touch_command.h"

#include "App/touch/gesture_settings_store.h"
#include "App/utils/preferences_store.h"

namespace tavrix::touchcli {

namespace {

ParsedCommand failure(int status, const QString& error)
{
    return {std::nullopt, error, status};
}

QString line(const gesture::SettingField& field, const GestureSettings& settings)
{
    return QLatin1String(field.name) + QLatin1Char(' ') + gesture::formatText(field, gesture::valueOf(field, settings));
}

}  // namespace

QString usageText()
{
    QStringList names;
    for (const gesture::SettingField& field : gesture::settingFields())
        names << QLatin1String(field.name);
    return QStringLiteral("usage: tavrix-touch list | get NAME | set NAME VALUE | --help\n"
                          "NAME: %1")
        .arg(names.join(QStringLiteral(", ")));
}

QString helpText()
{
    QString settings;
    const GestureSettings defaults;
    for (const gesture::SettingField& field : gesture::settingFields()) {
        settings +=
            QStringLiteral("    %1 %2 (default %3)\n")
                .arg(QLatin1String(field.name), -24)
                .arg(gesture::acceptedText(field), gesture::formatText(field, gesture::valueOf(field, defaults)));
    }
    return QStringLiteral("NAME\n"
                          "    tavrix-touch - read and change TAVRIX's touch gesture settings\n"
                          "\n"
                          "SYNOPSIS\n"
                          "    tavrix-touch list\n"
                          "    tavrix-touch get NAME\n"
                          "    tavrix-touch set NAME VALUE\n"
                          "    tavrix-touch --help\n"
                          "\n"
                          "DESCRIPTION\n"
                          "    list prints every setting as NAME VALUE lines; get prints one value; set changes one\n"
                          "    setting and prints it as list does. The settings are kept in TAVRIX's preferences,\n"
                          "    %1\n"
                          "    ($XDG_CONFIG_HOME/Tavrix/TAVRIX/preferences.json), beside the program's other\n"
                          "    preferences, which set leaves as they are. A running TAVRIX notices the change and\n"
                          "    applies it at once. A stored value that is not one the setting takes is shown as the\n"
                          "    default, with a warning. The gestures are TAVRIX's in an X11 session; in a Wayland\n"
                          "    session the desktop recognises them and the settings wait for an X11 session.\n"
                          "\n"
                          "SETTINGS\n"
                          "%2"
                          "\n"
                          "EXIT STATUS\n"
                          "    0  done\n"
                          "    1  unknown setting or a value it does not take (out of range too), or the\n"
                          "       preferences file cannot be read or written: a file that is not valid JSON is\n"
                          "       left as it is and nothing is changed\n"
                          "    2  usage error; nothing was changed\n")
        .arg(QStringLiteral("~/.config/Tavrix/TAVRIX/preferences.json"), settings);
}

ParsedCommand parseCommand(const QStringList& args)
{
    if (args.isEmpty())
        return failure(kExitUsage, QStringLiteral("no command given"));
    const QString& action = args[0];
    if (action == QLatin1String("list")) {
        if (args.size() != 1)
            return failure(kExitUsage, QStringLiteral("list takes no arguments"));
        return {TouchCommand{}, {}, kExitOk};
    }
    const bool isGet = action == QLatin1String("get");
    if (!isGet && action != QLatin1String("set"))
        return failure(kExitUsage, QStringLiteral("unknown command: ") + action);
    if (args.size() != (isGet ? 2 : 3))
        return failure(kExitUsage,
                       isGet ? QStringLiteral("get takes one NAME") : QStringLiteral("set takes NAME and VALUE"));
    const gesture::SettingField* field = gesture::fieldNamed(args[1]);
    if (!field)
        return failure(kExitRefused,
                       QStringLiteral("unknown setting: %1 (tavrix-touch list shows them all)").arg(args[1]));
    TouchCommand command{isGet ? TouchCommand::Action::get : TouchCommand::Action::set, field, {}};
    if (!isGet) {
        const auto value = gesture::parseText(*field, args[2]);
        if (!value)
            return failure(kExitRefused,
                           QStringLiteral("%1 takes %2, not \"%3\"")
                               .arg(QLatin1String(field->name), gesture::acceptedText(*field), args[2]));
        command.value = *value;
    }
    return {command, {}, kExitOk};
}

int runCommand(const TouchCommand& command, const QString& path, QTextStream& out, QTextStream& err)
{
    PreferencesStore store(path, PreferencesStore::Role::guest);
    if (const QString reason = store.unusableReason(); !reason.isEmpty()) {
        err << "tavrix-touch: the preferences file " << path << ' ' << reason
            << "; it is left as it is and nothing was changed" << Qt::endl;
        return kExitRefused;
    }
    const gesture::StoredSettings stored = gesture::readSettings(store);
    for (const QString& problem : stored.problems)
        err << "tavrix-touch: warning: " << problem << Qt::endl;

    switch (command.action) {
    case TouchCommand::Action::list:
        for (const gesture::SettingField& field : gesture::settingFields())
            out << line(field, stored.settings) << Qt::endl;
        return kExitOk;
    case TouchCommand::Action::get:
        out << gesture::formatText(*command.field, gesture::valueOf(*command.field, stored.settings)) << Qt::endl;
        return kExitOk;
    case TouchCommand::Action::set:
        break;
    }
    if (!gesture::writeSetting(store, *command.field, command.value)) {
        err << "tavrix-touch: could not save " << command.field->name << " to " << path << Qt::endl;
        return kExitRefused;
    }
    GestureSettings changed = stored.settings;
    gesture::assign(*command.field, changed, command.value);
    out << line(*command.field, changed) << Qt::endl;
    return kExitOk;
}

}  // namespace tavrix::touchcli
