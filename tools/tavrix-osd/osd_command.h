#pragma once
// The command line of tavrix-osd: what to do, which setting, which value.
// Values are checked and typed here, so a bad line sends nothing.

#include "App/osd/osd_protocol.h"

#include <QStringList>
#include <QVariant>

#include <optional>

namespace tavrix::osdcli {

struct OsdCommand {
    enum class Action { get, set, reset, dump };
    Action action = Action::dump;
    const osd::Setting* setting = nullptr;  // get and set
    QVariant value;                         // set: the UI value, typed like the controller field
};

struct ParsedCommand {
    std::optional<OsdCommand> command;
    QString error;  // set when command is none
};

// args: the arguments after the program name.
ParsedCommand parseCommand(const QStringList& args);

// The settings the tool reads and writes (the controller fields with both a
// query and a set operation).
bool isToolSetting(const osd::Setting& setting);

// A controller field value as the tool prints it: 40, 50.0, true, movie.
QString formatFieldValue(const char* field, const QVariant& value);

QString usageText();
// The man-style text of --help: every setting with its range or values.
QString helpText();

}  // namespace tavrix::osdcli
