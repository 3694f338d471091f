#pragma once
// What a multi-finger gesture decided to do, as plain values: the recogniser
// returns them, the actor performs them through the plugin. Positions are on
// the desktop (the touch monitor's display), already mapped from touch units.

#include "App/touch/touch_mapper.h"

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <variant>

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

// What one report (or the lift) decided: none or one action, with room for
// two. Kept inline: four fingers decide a pan on every report, a thousand a
// second, and none of them should allocate.
class GestureActions {
public:
    static constexpr int kCapacity = 2;

    GestureActions() = default;
    GestureActions(const GestureAction& action) { push_back(action); }  // NOLINT: `return {action}` reads well

    void push_back(const GestureAction& action)
    {
        Q_ASSERT(m_count < kCapacity);
        if (m_count < kCapacity)
            m_items[size_t(m_count++)] = action;
    }
    bool empty() const { return m_count == 0; }
    int size() const { return m_count; }
    const GestureAction* begin() const { return m_items.data(); }
    const GestureAction* end() const { return m_items.data() + m_count; }

private:
    std::array<GestureAction, kCapacity> m_items{};
    int m_count = 0;
};

}  // namespace tavrix
