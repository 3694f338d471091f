#pragma once
// The one table of the gesture settings: for each, its name on the command
// line, its preferences key, its translation key, the GestureSettings field
// it sets, the values it takes and the switch it depends on. The page, the
// preferences and tavrix-touch all read and write the settings through it.

#include "App/touch/gesture_settings.h"

#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <variant>

namespace tavrix::gesture {

// A setting's value, typed like its GestureSettings field.
using SettingValue = std::variant<bool, double, int64_t, SwipeMode>;

enum class SettingKind {
    onOff,         // bool field
    factor,        // double field, between kMinFactor and kMaxFactor
    milliseconds,  // int64_t field, between kMinLongPressMs and kMaxLongPressMs
    choice,        // SwipeMode field
};

struct Choice {
    const char* name;  // command line and preferences: "per-report"
    SwipeMode value;
    const char* labelId;  // translation key
};

struct SettingField {
    using Member = std::variant<bool GestureSettings::*, double GestureSettings::*, int64_t GestureSettings::*,
                                SwipeMode GestureSettings::*>;

    const char* name;           // command line: "natural-scroll"
    const char* preferenceKey;  // "touchNaturalScroll"
    const char* labelId;        // translation key of the page's label
    Member member;
    // factor and milliseconds: the range, and the page's step inside it.
    double min = 0;
    double max = 0;
    double step = 0;
    // The on/off setting that must be on for this one to matter (its name), or null.
    const char* dependsOn = nullptr;

    SettingKind kind() const;
};

// Every setting, in the order the page and `tavrix-touch list` show them.
std::span<const SettingField> settingFields();
// The field with this command-line name, or null.
const SettingField* fieldNamed(const QString& name);
// The choices of a choice setting.
std::span<const Choice> swipeModeChoices();

SettingValue valueOf(const SettingField& field, const GestureSettings& settings);
// A value of another type than the field's is ignored.
void assign(const SettingField& field, GestureSettings& settings, const SettingValue& value);

// The value `text` gives on the command line ("on", "1.5", "800",
// "distance"), or nullopt when the field does not take it (outside the range too).
std::optional<SettingValue> parseText(const SettingField& field, const QString& text);
// The command line's spelling of a value: on, 1.5, 800, distance.
QString formatText(const SettingField& field, const SettingValue& value);
// What the field takes, as the help and the refusals say it: "on or off",
// "a number from 0.25 to 4", "per-report or distance".
QString acceptedText(const SettingField& field);

// The stored form of a value, and the value a stored one gives: nullopt for
// another JSON type or a value out of range, with the reason in `problem`.
QJsonValue toJson(const SettingField& field, const SettingValue& value);
std::optional<SettingValue> fromJson(const SettingField& field, const QJsonValue& stored, QString* problem = nullptr);

}  // namespace tavrix::gesture
