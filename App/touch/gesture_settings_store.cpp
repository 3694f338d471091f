#include "App/touch/gesture_settings_store.h"

#include "App/utils/preferences_store.h"

namespace tavrix::gesture {

StoredSettings readSettings(PreferencesStore& store)
{
    StoredSettings read;
    const GestureSettings defaults;
    for (const SettingField& field : settingFields()) {
        const QJsonValue stored = store.value(QLatin1String(field.preferenceKey));
        if (stored.isUndefined())
            continue;  // never changed
        QString problem;
        if (const auto value = fromJson(field, stored, &problem))
            assign(field, read.settings, *value);
        else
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
