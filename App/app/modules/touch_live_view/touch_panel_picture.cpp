#include "App/app/modules/touch_live_view/touch_panel_picture.h"

#include "App/model/display_info.h"
#include "App/touch/touch_mapper.h"

#include <array>

namespace tavrix::TouchPanelPicture {

namespace {

constexpr double kPanelAspect = 16.0 / 10.0;
constexpr double kStandLength = 0.24;  // along the edge, of the edge
constexpr double kStandDepth = 0.035;  // out from the edge, of the other side

bool turnedOnItsSide(int64_t rotation)
{
    const int64_t r = ((rotation % 360) + 360) % 360;
    return r == 90 || r == 270;
}

}  // namespace

QPointF position(int tx, int ty, int64_t rotation)
{
    DisplayInfo unitSquare;
    unitSquare.isMain = true;
    unitSquare.rotation = rotation;
    const ScreenPoint p = TouchMapper::toScreen(tx, ty, unitSquare, 1.0, 1.0);
    return QPointF(p.x, p.y);
}

double aspect(double displayWidth, double displayHeight, int64_t rotation)
{
    if (displayWidth > 0 && displayHeight > 0)
        return displayWidth / displayHeight;
    return turnedOnItsSide(rotation) ? 1.0 / kPanelAspect : kPanelAspect;
}

QRectF stand(int64_t rotation)
{
    const int units = int(TouchMapper::kTouchUnits);
    // The middle of the panel's bottom edge (touch y at its end), drawn.
    const QPointF middle = position(units / 2, units, rotation);
    if (turnedOnItsSide(rotation)) {
        const double x = middle.x() < 0.5 ? -kStandDepth : 1.0;
        return QRectF(x, 0.5 - kStandLength / 2, kStandDepth, kStandLength);
    }
    const double y = middle.y() < 0.5 ? -kStandDepth : 1.0;
    return QRectF(0.5 - kStandLength / 2, y, kStandLength, kStandDepth);
}

QColor contactColour(int id)
{
    static const std::array<QColor, kColourCount> colours{
        QColor(0xE5, 0x39, 0x35), QColor(0x1E, 0x88, 0xE5), QColor(0x43, 0xA0, 0x47), QColor(0xFB, 0x8C, 0x00),
        QColor(0x8E, 0x24, 0xAA), QColor(0x00, 0xAC, 0xC1), QColor(0xD8, 0x1B, 0x60), QColor(0x7C, 0xB3, 0x42),
        QColor(0x5E, 0x35, 0xB1), QColor(0x6D, 0x4C, 0x41)};
    // Ids count from 1 (the report slot + 1).
    const int index = (((id - 1) % kColourCount) + kColourCount) % kColourCount;
    return colours[size_t(index)];
}

}  // namespace tavrix::TouchPanelPicture
