#pragma once
// Where the main window opens on a screen whose free area (without panels
// and docks) is `available`: 1200 × 800 where that fits, else as much of the
// area as there is (never below the 800 × 600 minimum), centred, its top-left
// corner never above or left of the area, so the title bar stays reachable.

#include <QRect>

#include <algorithm>

namespace tavrix {

inline constexpr QSize kWindowPreferredSize{1200, 800};
inline constexpr QSize kWindowMinimumSize{800, 600};

inline QRect windowFrameOn(const QRect& available)
{
    const QSize size = kWindowPreferredSize.boundedTo(available.size()).expandedTo(kWindowMinimumSize);
    const int x = available.x() + std::max(0, (available.width() - size.width()) / 2);
    const int y = available.y() + std::max(0, (available.height() - size.height()) / 2);
    return {QPoint(x, y), size};
}

}  // namespace tavrix
