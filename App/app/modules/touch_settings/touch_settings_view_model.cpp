#include "App/app/modules/touch_settings/touch_settings_view_model.h"

#include "App/core/controller_registry.h"

namespace tavrix {

TouchSettingsViewModel::TouchSettingsViewModel(QObject* parent)
    : TouchSettingsViewModel(*ControllerRegistry::instance().obtain<TouchSettingsController>(Lifetime::permanent).get(),
                             parent)
{
}

TouchSettingsViewModel::TouchSettingsViewModel(TouchSettingsController& controller, QObject* parent)
    : QObject(parent), m_controller(&controller)
{
    for (const gesture::SettingField& field : gesture::settingFields()) {
        auto* row = new GestureSettingRow(controller, field, this);
        connect(&controller, &Controller::notify, row, &GestureSettingRow::refresh);
        m_rows << row;
    }
}

QList<QObject*> TouchSettingsViewModel::rows() const
{
    return {m_rows.begin(), m_rows.end()};
}

QString TouchSettingsViewModel::noticeId() const
{
    if (m_controller && !m_controller->gesturesApply())
        return QStringLiteral("touch_gestures_wayland_notice");
    return {};
}

GestureSettingRow* TouchSettingsViewModel::row(QStringView name) const
{
    for (GestureSettingRow* row : m_rows) {
        if (row->name() == name)
            return row;
    }
    return nullptr;
}

}  // namespace tavrix
