#include "App/app/shared/slider_setting_model.h"

#include <algorithm>
#include <cmath>

namespace tavrix {

SliderSettingModel::SliderSettingModel(double max, int divisions, Reader read, Writer write, Rule enabled,
                                       QObject* parent)
    : SliderSettingModel(Range{0, max, divisions}, std::move(read), std::move(write), {}, std::move(enabled), parent)
{
}

SliderSettingModel::SliderSettingModel(Range range, Reader read, Writer write, Formatter text, Rule enabled,
                                       QObject* parent)
    : QObject(parent),
      m_min(range.min),
      m_max(range.max),
      m_divisions(std::max(1, range.divisions)),
      m_read(std::move(read)),
      m_write(std::move(write)),
      m_text(std::move(text)),
      m_enabled(std::move(enabled))
{
}

QString SliderSettingModel::valueText() const
{
    if (m_text)
        return m_text(value());
    return QString::number(static_cast<int64_t>(std::trunc(value())));
}

double SliderSettingModel::fraction() const
{
    if (m_max <= m_min)
        return 0;
    return std::clamp((value() - m_min) / (m_max - m_min), 0.0, 1.0);
}

double SliderSettingModel::snap(double raw) const
{
    const double step = (m_max - m_min) / m_divisions;
    const double steps = std::round((std::clamp(raw, m_min, m_max) - m_min) / step);
    // A grid of fractional steps (0.25 + k * 0.05) lands on the nearest tidy
    // number, so 1.0 is 1.0 and not 1.0000000000000002.
    return std::round((m_min + steps * step) * 1e9) / 1e9;
}

void SliderSettingModel::moveTo(double fraction)
{
    if (!enabled() || !std::isfinite(fraction))
        return;
    const double target = snap(m_min + fraction * (m_max - m_min));
    if (target == m_lastSent.value_or(value()))
        return;
    m_lastSent = target;
    m_write(target);
}

}  // namespace tavrix
