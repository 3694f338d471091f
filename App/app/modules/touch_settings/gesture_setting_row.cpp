#include "App/app/modules/touch_settings/gesture_setting_row.h"

#include "App/app/modules/touch_settings/touch_settings_controller.h"

#include <QVariantMap>

#include <cmath>

namespace tavrix {

namespace {

QString sliderText(const gesture::SettingField& field, double value)
{
    if (field.kind() == gesture::SettingKind::milliseconds)
        return QStringLiteral("%1 ms").arg(std::llround(value));
    return QStringLiteral("%1×").arg(value, 0, 'f', 2);
}

}  // namespace

GestureSettingRow::GestureSettingRow(TouchSettingsController& controller, const gesture::SettingField& field,
                                     QObject* parent)
    : QObject(parent), m_controller(&controller), m_field(field)
{
    if (kind() != Kind::Slider)
        return;
    const SliderSettingModel::Range range{field.min, field.max, int(std::lround((field.max - field.min) / field.step))};
    m_slider = std::make_unique<SliderSettingModel>(
        range,
        [this] {
            return std::visit(
                [](auto typed) {
                    if constexpr (std::is_arithmetic_v<decltype(typed)>)
                        return double(typed);
                    else
                        return 0.0;
                },
                value());
        },
        [this](double chosen) {
            if (m_field.kind() == gesture::SettingKind::milliseconds)
                change(int64_t(std::llround(chosen)));
            else
                change(chosen);
        },
        [this](double shown) { return sliderText(m_field, shown); }, [this] { return enabled(); });
}

GestureSettingRow::Kind GestureSettingRow::kind() const
{
    switch (m_field.kind()) {
    case gesture::SettingKind::onOff:
        return Kind::Toggle;
    case gesture::SettingKind::factor:
    case gesture::SettingKind::milliseconds:
        return Kind::Slider;
    case gesture::SettingKind::choice:
        break;
    }
    return Kind::Choice;
}

gesture::SettingValue GestureSettingRow::value() const
{
    return gesture::valueOf(m_field, m_controller ? m_controller->settings() : GestureSettings{});
}

bool GestureSettingRow::enabled() const
{
    if (!m_controller || !m_controller->gesturesApply())
        return false;
    if (!m_field.dependsOn)
        return true;
    const gesture::SettingField* parent = gesture::fieldNamed(QString::fromLatin1(m_field.dependsOn));
    return parent && gesture::valueOf(*parent, m_controller->settings()) == gesture::SettingValue(true);
}

bool GestureSettingRow::checked() const
{
    return value() == gesture::SettingValue(true);
}

QVariantList GestureSettingRow::choices() const
{
    QVariantList list;
    if (kind() != Kind::Choice)
        return list;
    for (const gesture::Choice& choice : gesture::swipeModeChoices())
        list << QVariantMap{{QStringLiteral("labelId"), QLatin1String(choice.labelId)}};
    return list;
}

int GestureSettingRow::currentChoice() const
{
    const auto choices = gesture::swipeModeChoices();
    for (size_t i = 0; i < choices.size(); ++i) {
        if (value() == gesture::SettingValue(choices[i].value))
            return int(i);
    }
    return -1;
}

void GestureSettingRow::toggle()
{
    if (kind() == Kind::Toggle)
        change(!checked());
}

void GestureSettingRow::choose(int index)
{
    const auto choices = gesture::swipeModeChoices();
    if (kind() == Kind::Choice && index >= 0 && size_t(index) < choices.size())
        change(choices[size_t(index)].value);
}

void GestureSettingRow::change(const gesture::SettingValue& value)
{
    if (enabled())
        m_controller->change(m_field, value);
}

void GestureSettingRow::refresh()
{
    if (m_slider)
        m_slider->refresh();
    emit changed();
}

}  // namespace tavrix
