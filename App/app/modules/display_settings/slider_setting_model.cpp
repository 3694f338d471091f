#include "App/app/modules/display_settings/slider_setting_model.h"

#include <algorithm>
#include <cmath>

namespace tavrix {

SliderSettingModel::SliderSettingModel(double max, int divisions, Reader read, Writer write, Rule enabled,
                                       QObject* parent)
    : QObject(parent),
      m_max(max),
      m_divisions(std::max(1, divisions)),
      m_read(std::move(read)),
      m_write(std::move(write)),
      m_enabled(std::move(enabled))
{
}

QString SliderSettingModel::valueText() const
{
    return QString::number(static_cast<int64_t>(std::trunc(value())));
}

double SliderSettingModel::fraction() const
{
    if (m_max <= 0)
        return 0;
    return std::clamp(value() / m_max, 0.0, 1.0);
}

double SliderSettingModel::snap(double raw) const
{
    const double step = m_max / m_divisions;
    const double steps = std::round(std::clamp(raw, 0.0, m_max) / step);
    return steps * step;
}

void SliderSettingModel::moveTo(double fraction)
{
    if (!enabled() || !std::isfinite(fraction))
        return;
    const double target = snap(fraction * m_max);
    if (target == m_lastSent.value_or(value()))
        return;
    m_lastSent = target;
    m_write(target);
}

}  // namespace tavrix
