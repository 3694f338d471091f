#pragma once
// The plugin's console lines: "[yyyy-MM-dd HH:mm:ss.zzz]" in local time,
// followed directly by the message (which starts with a space).

#include <QString>

namespace tavrix::input_relay {

QString getTimestampString();
// Prints getTimestampString() + message as one line on standard output.
void pluginLog(const QString& message);
// Prints the message as it is, without a time stamp.
void pluginPrint(const QString& message);

}  // namespace tavrix::input_relay
