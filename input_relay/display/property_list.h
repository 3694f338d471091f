#pragma once
// Reads XML property lists (the format "system_profiler -xml" prints) into
// QVariant trees: array -> QVariantList, dict -> QVariantMap, string, integer,
// real, true/false, date, data.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace tavrix::input_relay {

// nullopt with `error` set when the text is not a well-formed property list.
std::optional<QVariant> parseXmlPropertyList(const QByteArray& xml, QString* error = nullptr);

}  // namespace tavrix::input_relay
