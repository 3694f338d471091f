#include "App/app/modules/system_display_settings/display_layout_geometry.h"

#include <algorithm>

namespace tavrix::display_layout {

std::optional<Bounds> boundsOf(const std::vector<DisplayInfo>& displays)
{
    if (displays.empty())
        return std::nullopt;
    double minX = displays.front().x;
    double minY = displays.front().y;
    double maxX = displays.front().x + displays.front().width;
    double maxY = displays.front().y + displays.front().height;
    for (const auto& display : displays) {
        minX = std::min(minX, display.x);
        minY = std::min(minY, display.y);
        maxX = std::max(maxX, display.x + display.width);
        maxY = std::max(maxY, display.y + display.height);
    }
    return Bounds{minX, minY, maxX - minX, maxY - minY};
}

Geometry::Geometry(const Bounds& bounds, double areaWidth, double areaHeight) : m_bounds(bounds)
{
    // A degenerate arrangement (zero-sized displays) draws nothing rather
    // than dividing by zero.
    if (bounds.totalWidth > 0 && bounds.totalHeight > 0 && areaWidth > 0 && areaHeight > 0)
        m_scale = std::min(areaWidth / bounds.totalWidth, areaHeight / bounds.totalHeight);
    m_offsetX = (areaWidth - bounds.totalWidth * m_scale) / 2;
    m_offsetY = (areaHeight - bounds.totalHeight * m_scale) / 2;
}

QRectF Geometry::rectOf(const DisplayInfo& display) const
{
    return {(display.x - m_bounds.minX) * m_scale + m_offsetX, (display.y - m_bounds.minY) * m_scale + m_offsetY,
            display.width * m_scale, display.height * m_scale};
}

std::optional<size_t> Geometry::hitTest(const std::vector<DisplayInfo>& displays, QPointF point) const
{
    for (size_t i = 0; i < displays.size(); ++i) {
        const QRectF rect = rectOf(displays[i]);
        if (point.x() >= rect.left() && point.x() <= rect.right() && point.y() >= rect.top()
            && point.y() <= rect.bottom())
            return i;
    }
    return std::nullopt;
}

QRectF badgeRect(const QRectF& displayRect)
{
    return {displayRect.right() - kBadgeInset - kBadgeWidth, displayRect.top() + kBadgeInset, kBadgeWidth,
            kBadgeHeight};
}

}  // namespace tavrix::display_layout
