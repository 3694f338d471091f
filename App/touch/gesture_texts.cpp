#include "App/touch/gesture_texts.h"

#include "App/utils/text_format.h"

namespace tavrix::gesture_text {

QString pair(double x, double y)
{
    return QStringLiteral("(") + text::real(x) + QStringLiteral(", ") + text::real(y) + u')';
}

QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

QString swipeName(SwipeDirection direction)
{
    switch (direction) {
    case SwipeDirection::up:
        return QStringLiteral("上滑");
    case SwipeDirection::down:
        return QStringLiteral("下滑");
    case SwipeDirection::left:
        return QStringLiteral("左滑");
    case SwipeDirection::right:
        break;
    }
    return QStringLiteral("右滑");
}

QString swipeWay(SwipeDirection direction)
{
    switch (direction) {
    case SwipeDirection::up:
        return QStringLiteral("向上");
    case SwipeDirection::down:
        return QStringLiteral("向下");
    case SwipeDirection::left:
        return QStringLiteral("向左");
    case SwipeDirection::right:
        break;
    }
    return QStringLiteral("向右");
}

QString scrollSummary(SwipeDirection direction, double moved)
{
    return QStringLiteral("✨ 双指") + swipeName(direction) + QStringLiteral(": 移动 ") + oneDecimal(moved)
        + QStringLiteral("px");
}

}  // namespace tavrix::gesture_text
