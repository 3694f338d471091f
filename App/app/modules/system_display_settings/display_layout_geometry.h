#pragma once
// The arrangement picture's geometry, shared by the drawing, the hover areas
// and the hit test: the bounds of all displays in desktop coordinates, one
// uniform scale that fits them into the drawing area, centred both ways.

#include "App/model/display_info.h"

#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

namespace tavrix::display_layout {

struct Bounds {
    double minX = 0;
    double minY = 0;
    double totalWidth = 0;
    double totalHeight = 0;
};

// The main display's badge: 45 × 18, 4 inside the top and right edges.
inline constexpr double kBadgeWidth = 45;
inline constexpr double kBadgeHeight = 18;
inline constexpr double kBadgeInset = 4;

// None for an empty list.
std::optional<Bounds> boundsOf(const std::vector<DisplayInfo>& displays);

class Geometry {
public:
    // The area is width × height; bounds with no extent give scale 0.
    Geometry(const Bounds& bounds, double areaWidth, double areaHeight);

    double scale() const { return m_scale; }
    QRectF rectOf(const DisplayInfo& display) const;
    // The first display, in list order, whose rectangle holds the point
    // (edges included).
    std::optional<size_t> hitTest(const std::vector<DisplayInfo>& displays, QPointF point) const;

private:
    Bounds m_bounds;
    double m_scale = 0;
    double m_offsetX = 0;
    double m_offsetY = 0;
};

QRectF badgeRect(const QRectF& displayRect);

}  // namespace tavrix::display_layout
