#pragma once
// The live touch view's picture of the monitor's panel: where a contact is
// drawn, the picture's shape, where the monitor's stand is and each
// contact's colour. The picture is the display as the desktop shows it, so
// a contact is placed by the same mapping the touch service moves the
// pointer with (TouchMapper), onto a unit square instead of the display.

#include <QColor>
#include <QPointF>
#include <QRectF>

#include <cstdint>

namespace tavrix::TouchPanelPicture {

inline constexpr int kColourCount = 10;

// A contact's place as fractions (0..1) across and down the picture.
QPointF position(int tx, int ty, int64_t rotation);

// Width over height of the picture: the display's current size, or a
// 16:10 panel turned by the rotation while the display is not known.
double aspect(double displayWidth, double displayHeight, int64_t rotation);

// The stand's tab along the panel's physical bottom edge, in fractions of
// the picture (it lies just outside the unit square).
QRectF stand(int64_t rotation);

// One colour per contact id; ids past the table take its colours again.
QColor contactColour(int id);

}  // namespace tavrix::TouchPanelPicture
