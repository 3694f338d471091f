#pragma once
// The command line of tavrix-touch: what to do, with which setting and value
// (checked against the settings table before anything is read or written),
// and doing it on a preferences file.

#include "App/touch/gesture_setting_fields.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace tavrix::touchcli {

inline constexpr int kExitOk = 0;
// An unknown setting or value, or a preferences file that cannot be used.
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;

struct TouchCommand {
    enum class Action { list, get, set };
    Action action = Action::list;
    const gesture::SettingField* field = nullptr;  // get and set
    gesture::SettingValue value;                   // set
};

struct ParsedCommand {
    std::optional<TouchCommand> command;
    QString error;
    int status = kExitOk;  // with an error: kExitRefused or kExitUsage
};

// args: the arguments after the program name.
ParsedCommand parseCommand(const QStringList& args);

QString usageText();
// The man-style text of --help: every setting with the values it takes.
QString helpText();

// Carries out the command on the preferences file at `path`: results on
// `out`, diagnostics on `err`; the exit status.
int runCommand(const TouchCommand& command, const QString& path, QTextStream& out, QTextStream& err);

}  // namespace tavrix::touchcli
