#include "App/app/modules/system_display_settings/display_layout_model.h"

#include <QVariantMap>

namespace tavrix {

namespace {

QColor withOpacity(QRgb rgb, double opacity)
{
    QColor color = QColor::fromRgba(rgb);
    color.setAlphaF(opacity);
    return color;
}

}  // namespace

void DisplayLayoutModel::setDisplays(std::vector<DisplayInfo> displays, std::optional<int64_t> selectedId)
{
    m_displays = std::move(displays);
    m_selectedId = selectedId;
    if (m_hovered >= int(m_displays.size()))
        m_hovered = -1;
    emit changed();
}

void DisplayLayoutModel::setAreaWidth(double width)
{
    if (width != m_areaWidth) {
        m_areaWidth = width;
        emit changed();
    }
}

void DisplayLayoutModel::setAreaHeight(double height)
{
    if (height != m_areaHeight) {
        m_areaHeight = height;
        emit changed();
    }
}

std::optional<display_layout::Geometry> DisplayLayoutModel::geometry() const
{
    const auto bounds = display_layout::boundsOf(m_displays);
    if (!bounds)
        return std::nullopt;
    return display_layout::Geometry(*bounds, m_areaWidth, m_areaHeight);
}

QColor DisplayLayoutModel::tintOf(int index) const
{
    if (index != m_hovered || index < 0 || index >= int(m_displays.size()))
        return Qt::transparent;
    const bool selected = m_displays[index].displayId == m_selectedId;
    return withOpacity(selected ? 0xFF4096FF : 0xFFCCE5FF, 0.2);
}

QVariantList DisplayLayoutModel::items() const
{
    QVariantList list;
    const auto layout = geometry();
    if (!layout)
        return list;
    for (size_t i = 0; i < m_displays.size(); ++i) {
        const DisplayInfo& display = m_displays[i];
        const bool selected = display.displayId == m_selectedId;
        const QRectF rect = layout->rectOf(display);
        const QRectF badge = display_layout::badgeRect(rect);
        list.append(QVariantMap{
            {"displayId", QVariant::fromValue(display.displayId)},
            {"x", rect.x()},
            {"y", rect.y()},
            {"width", rect.width()},
            {"height", rect.height()},
            {"label", display.getDisplayName()},
            {"fill", QColor::fromRgba(selected ? kSelectedFill : kOtherFill)},
            {"textColor", QColor::fromRgba(selected ? kSelectedText : kOtherText)},
            {"isMain", display.isMain},
            {"badgeX", badge.x()},
            {"badgeY", badge.y()},
            {"badgeWidth", badge.width()},
            {"badgeHeight", badge.height()},
            {"tint", tintOf(int(i))},
        });
    }
    return list;
}

void DisplayLayoutModel::enter(int index)
{
    if (index < 0 || index >= int(m_displays.size()) || index == m_hovered)
        return;
    m_hovered = index;
    emit changed();
}

void DisplayLayoutModel::leave(int index)
{
    // Entering the next display may arrive before leaving this one.
    if (index != m_hovered)
        return;
    m_hovered = -1;
    emit changed();
}

void DisplayLayoutModel::pressAt(double x, double y)
{
    const auto layout = geometry();
    if (!layout)
        return;
    if (const auto hit = layout->hitTest(m_displays, QPointF(x, y)))
        select(*hit);
}

void DisplayLayoutModel::click(int index)
{
    if (index >= 0 && index < int(m_displays.size()))
        select(size_t(index));
}

void DisplayLayoutModel::select(size_t index)
{
    // A tap reaches both the whole picture and the display's own area;
    // the second one finds the display selected already.
    if (m_displays[index].displayId != m_selectedId)
        emit displaySelected(m_displays[index].displayId);
}

}  // namespace tavrix
