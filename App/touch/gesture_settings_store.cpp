#include "App/touch/gesture_settings_store.h"

#include "App/utils/preferences_store.h"

namespace tavrix::gesture {

StoredSettings readSettings(PreferencesStore& store)
{
    StoredSettings read;
    const GestureSettings defaults;
    for (const SettingField& field : settingFields()) {
        const QJsonValue stored = store.value(QLatin1String(field.preferenceKey));
        QString problem;
        if (const auto value = fromJson(field, stored, &problem)) {
            assign(field, read.settings, *value);
            continue;
        }
        read.defaulted << QLatin1String(field.name);
        if (!stored.isUndefined())  // a missing key was never changed: nothing to complain of
            read.problems << problem + QStringLiteral("; using the default, ")
                    + formatText(field, valueOf(field, defaults));
    }
    return read;
}

bool writeSetting(PreferencesStore& store, const SettingField& field, const SettingValue& value)
{
    return store.setValue(QLatin1String(field.preferenceKey), toJson(field, value));
}

}  // namespace tavrix::gesture
