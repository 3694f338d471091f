#include "App/app/shared/monitor_display_picker.h"

#include "App/touch/touch_monitor_identity.h"

#include <QVariantMap>

namespace tavrix {

std::vector<DisplayInfo> MonitorDisplayPicker::touchMonitorDisplays(const std::vector<DisplayInfo>& displays)
{
    std::vector<DisplayInfo> kept;
    for (const auto& display : displays) {
        if (display.vendorId == TouchMonitorIdentity::kEdidVendorId)
            kept.push_back(display);
    }
    return kept;
}

void MonitorDisplayPicker::setDisplays(std::optional<std::vector<DisplayInfo>> displays,
                                       std::optional<DisplayInfo> selected)
{
    m_displays = displays ? touchMonitorDisplays(*displays) : std::vector<DisplayInfo>{};
    m_selected = std::move(selected);
    emit changed();
}

QVariantList MonitorDisplayPicker::items() const
{
    QVariantList list;
    for (const auto& display : m_displays)
        list.append(QVariantMap{{QStringLiteral("value"), QVariant::fromValue(display.displayId)},
                                {QStringLiteral("text"), display.displayName}});
    return list;
}

std::optional<DisplayInfo> MonitorDisplayPicker::shown() const
{
    if (m_displays.empty())
        return std::nullopt;
    if (m_selected) {
        for (const auto& display : m_displays) {
            if (display.displayId == m_selected->displayId)
                return display;
        }
    }
    return m_displays.front();
}

QVariant MonitorDisplayPicker::shownValue() const
{
    const auto display = shown();
    return display ? QVariant::fromValue(display->displayId) : QVariant();
}

void MonitorDisplayPicker::choose(const QVariant& displayId)
{
    const auto current = shown();
    bool ok = false;
    const qint64 id = displayId.toLongLong(&ok);
    if (!ok || !current || id == current->displayId)
        return;
    for (const auto& display : m_displays) {
        if (display.displayId == id) {
            emit displayChosen(display);
            return;
        }
    }
}

}  // namespace tavrix
