#pragma once
// The numbers of CustomDropdownMenu: button and menu widths, whether the
// menu opens above or below its button, its height, offset and maximum
// height. Pure functions, so the rules are tested without a window; the QML
// dropdown binds to them through the DropdownPlacement singleton.

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tavrix {

class DropdownPlacement : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(DropdownPlacement)
    QML_SINGLETON
    Q_PROPERTY(double itemHeight READ itemHeight CONSTANT)

public:
    static constexpr double kItemHeight = 32;
    static constexpr double kButtonHeight = 40;
    static constexpr double kEdgeMargin = 16;

    using QObject::QObject;
    static double itemHeight() { return kItemHeight; }

    // Button width for the shown item's one-line text width; a negative
    // width means it could not be measured.
    Q_INVOKABLE static double buttonWidth(double textWidth);
    // Menu width from the button's width (negative: no measurable button) and
    // each item's text width (negative: that item could not be measured).
    Q_INVOKABLE static double menuWidth(double buttonWidth, const QList<double>& itemTextWidths);

    // Button top and height in window coordinates; a negative height means
    // no measurable button.
    Q_INVOKABLE static bool shouldShowMenuAbove(double windowHeight, double buttonTop, double buttonHeight);
    Q_INVOKABLE static double menuHeight(int itemCount);
    Q_INVOKABLE static double menuOffset(bool above, int itemCount);
    Q_INVOKABLE static double maxMenuHeight(double windowHeight, double buttonTop, double buttonHeight);

    // The menu as it is drawn, always inside the window: the side of
    // shouldShowMenuAbove, unless that side cannot hold one item and the
    // other has more room; a height no taller than its side leaves (the list
    // scrolls inside); the offset from the button's top for that height.
    Q_INVOKABLE static bool menuOpensAbove(double windowHeight, double buttonTop, double buttonHeight, int itemCount);
    Q_INVOKABLE static double fittedMenuHeight(double windowHeight, double buttonTop, double buttonHeight,
                                               int itemCount, bool above);
    Q_INVOKABLE static double fittedMenuOffset(bool above, double height);

    // Items are maps with "value" and "text". The index of the first item
    // whose value equals `value`, -1 when none does.
    Q_INVOKABLE static int indexOfValue(const QVariantList& items, const QVariant& value);
    // What the button shows: that item's text, or the "please_select" text when none matches.
    Q_INVOKABLE static QString shownText(const QVariantList& items, const QVariant& value);
};

}  // namespace tavrix
