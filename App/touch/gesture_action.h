#pragma once
// What a multi-finger gesture decided to do, as plain values: the recogniser
// returns them, the actor performs them through the plugin. Positions are on
// the desktop (the touch monitor's display), already mapped from touch units.

#include "App/touch/touch_mapper.h"

#include <variant>
#include <vector>

namespace tavrix {

// The way the fingers moved, as the user sees it on the (rotated) display.
enum class SwipeDirection { up, down, left, right };

struct ScrollAction {
    SwipeDirection direction;
    double deltaX;  // the wheel's turn, as the plugin takes it
    double deltaY;
    ScreenPoint at;
    double distance;  // how far the wheel turns (for the console line)
    double moved;     // how far the fingers moved in touch units (for the summary)
};

struct ZoomAction {
    bool in;
    double magnification;
    ScreenPoint at;
    double change;  // the distance change between the fingers (for the summary)
};

// A two-finger tap.
struct RightClickAction {
    ScreenPoint at;
};

struct ThreeFingerPanAction {
    bool toRight;
    ScreenPoint from;
    double endX;
};

struct MissionControlAction {
    bool open;  // false: close it (Escape)
};

// The fixed four- or five-finger pan.
struct FixedPanAction {
    bool fourFingers;
    ScreenPoint from;
    ScreenPoint to;
};

using GestureAction = std::variant<ScrollAction, ZoomAction, RightClickAction, ThreeFingerPanAction,
                                   MissionControlAction, FixedPanAction>;
// Most reports decide nothing; an empty list does not allocate.
using GestureActions = std::vector<GestureAction>;

}  // namespace tavrix
