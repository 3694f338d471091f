#include "App/widgets/dropdown_placement.h"

#include <algorithm>

namespace tavrix {

namespace {

struct Space {
    double below;
    double above;
};

Space spaceAround(double windowHeight, double buttonTop, double buttonHeight)
{
    return {windowHeight - (buttonTop + buttonHeight) - DropdownPlacement::kEdgeMargin,
            buttonTop - DropdownPlacement::kEdgeMargin};
}

// The height a side of at least 180 units offers: all 200 when it has more,
// else its space less a margin, never under 120.
double heightFromSide(double space)
{
    const double r = space > 200 ? 200 : space - 8;
    return std::max(r, 120.0);
}

}  // namespace

double DropdownPlacement::buttonWidth(double textWidth)
{
    if (textWidth < 0)
        return 180;
    return std::clamp(textWidth + 76 + 20 + 2, 180.0, 350.0);
}

double DropdownPlacement::menuWidth(double buttonWidth, const QList<double>& itemTextWidths)
{
    if (buttonWidth < 0)
        return 120;
    double width = buttonWidth;
    for (double text : itemTextWidths)
        width = std::max(width, text < 0 ? buttonWidth : text + 24 + 20);
    return std::clamp(width, 120.0, 400.0);
}

bool DropdownPlacement::shouldShowMenuAbove(double windowHeight, double buttonTop, double buttonHeight)
{
    if (buttonHeight < 0)
        return false;
    const Space space = spaceAround(windowHeight, buttonTop, buttonHeight);
    if (space.below >= 150)
        return false;
    return space.above > 200;
}

double DropdownPlacement::menuHeight(int itemCount)
{
    return std::min(itemCount * kItemHeight, 200.0);
}

double DropdownPlacement::menuOffset(bool above, int itemCount)
{
    return above ? -menuHeight(itemCount) - 4 : kButtonHeight;
}

double DropdownPlacement::maxMenuHeight(double windowHeight, double buttonTop, double buttonHeight)
{
    if (buttonHeight < 0)
        return 200;
    const Space space = spaceAround(windowHeight, buttonTop, buttonHeight);
    if (space.below >= 180)
        return heightFromSide(space.below);
    if (space.above >= 180)
        return heightFromSide(space.above);
    const double m = std::max(space.below, space.above);
    return m > 100 ? m - 8 : 100;
}

int DropdownPlacement::indexOfValue(const QVariantList& items, const QVariant& value)
{
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].toMap().value(QStringLiteral("value")) == value)
            return i;
    }
    return -1;
}

QString DropdownPlacement::shownText(const QVariantList& items, const QVariant& value)
{
    const int index = indexOfValue(items, value);
    return index < 0 ? QStringLiteral("请选择") : items[index].toMap().value(QStringLiteral("text")).toString();
}

}  // namespace tavrix
