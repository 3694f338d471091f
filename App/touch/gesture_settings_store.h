#pragma once
// The gesture settings in the preferences, one key per setting (the table's
// preference keys). A key that is missing gives that setting's default; one
// holding another type or a value out of range gives the default too, and
// says so; the other keys of the file are never touched.

#include "App/touch/gesture_setting_fields.h"

#include <QStringList>

namespace tavrix {

class PreferencesStore;

namespace gesture {

struct StoredSettings {
    GestureSettings settings;
    // One line per stored value that was not used, naming its key and what it held.
    QStringList problems;
    // The command-line names of the settings whose default is used (no key, or an unusable value).
    QStringList defaulted;
};

StoredSettings readSettings(PreferencesStore& store);
// Saves one setting; false when the store could not save it.
bool writeSetting(PreferencesStore& store, const SettingField& field, const SettingValue& value);

}  // namespace gesture
}  // namespace tavrix
