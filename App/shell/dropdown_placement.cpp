#include "App/shell/dropdown_placement.h"

#include "App/utils/localized_text.h"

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

namespace {

// Room for the menu on each side of the button, inside the window: below it
// starts under the button, above it ends 4 over the button's top.
constexpr double kWindowMargin = 8;
constexpr double kGapAbove = 4;

double roomBelow(double windowHeight, double buttonTop)
{
    return windowHeight - (buttonTop + DropdownPlacement::kButtonHeight) - kWindowMargin;
}

double roomAbove(double buttonTop)
{
    return buttonTop - kGapAbove - kWindowMargin;
}

}  // namespace

bool DropdownPlacement::menuOpensAbove(double windowHeight, double buttonTop, double buttonHeight, int itemCount)
{
    const bool above = shouldShowMenuAbove(windowHeight, buttonTop, buttonHeight);
    const double wanted = std::min(menuHeight(itemCount), kItemHeight);
    const double here = above ? roomAbove(buttonTop) : roomBelow(windowHeight, buttonTop);
    const double there = above ? roomBelow(windowHeight, buttonTop) : roomAbove(buttonTop);
    if (here < wanted && there > here)
        return !above;
    return above;
}

double DropdownPlacement::fittedMenuHeight(double windowHeight, double buttonTop, double buttonHeight, int itemCount,
                                           bool above)
{
    const double room = above ? roomAbove(buttonTop) : roomBelow(windowHeight, buttonTop);
    const double height = std::min({menuHeight(itemCount), maxMenuHeight(windowHeight, buttonTop, buttonHeight), room});
    return std::max(height, 0.0);
}

double DropdownPlacement::fittedMenuOffset(bool above, double height)
{
    return above ? -height - kGapAbove : kButtonHeight;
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
    static constexpr TextKey placeholder{"please_select", "Please select"};
    return index < 0 ? localizedText(placeholder) : items[index].toMap().value(QStringLiteral("text")).toString();
}

}  // namespace tavrix
