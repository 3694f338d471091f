#pragma once
// Console texts that both the multi-finger recogniser and its actor print.

#include "App/touch/gesture_action.h"

#include <QString>

namespace tavrix::gesture_text {

// "(x, y)" with the records' number form.
QString pair(double x, double y);
QString oneDecimal(double value);
// 上滑, 下滑, 左滑, 右滑
QString swipeName(SwipeDirection direction);
// 向上, 向下, 向左, 向右
QString swipeWay(SwipeDirection direction);
// "✨ 双指上滑: 移动 40.0px": a two-finger scroll is done (sent, or dropped by the throttle).
QString scrollSummary(SwipeDirection direction, double moved);

}  // namespace tavrix::gesture_text
