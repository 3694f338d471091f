#pragma once
// Where every screen goes when screen configurations are applied: all of
// them are placed together, in one coordinate space, whatever the order of
// the arguments. A screen given origin (0,0) becomes the main display; the
// result is relative to the main display. A screen whose size changes keeps
// its top-left corner, and the screens not given an origin that hang on its
// right or bottom edge move with that edge, so no gap or overlap opens.
//
// Layouts that would lose windows are refused, as the desktops' own display
// settings refuse them: screens that overlap, screens cut off from the main
// display's, and desktops larger than kMaxDesktopExtent.

#include "input_relay/platform/display_system.h"

#include <QString>

#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace tavrix::displayplacer {

struct ScreenPlace {
    platform::DisplayId id = 0;
    QString name;  // how messages name the screen
    int64_t x = 0;
    int64_t y = 0;
    int64_t width = 0;
    int64_t height = 0;
    bool operator==(const ScreenPlace&) const = default;
};

// What is asked of one screen.
struct PlaceChange {
    std::optional<std::pair<int64_t, int64_t>> size;    // as shown, rotation included
    std::optional<std::pair<int64_t, int64_t>> origin;  // in the current space
};

struct Arrangement {
    std::vector<ScreenPlace> screens;  // in the order given
    platform::DisplayId main = 0;      // at (0,0)
    bool operator==(const Arrangement&) const = default;
};

// `current`: the screens showing something, in the space where `currentMain`
// is at (0,0). Gives the new arrangement or what is wrong with it.
std::variant<Arrangement, QString> arrangeScreens(Arrangement current,
                                                  const std::map<platform::DisplayId, PlaceChange>& changes);

// Empty when every window stays reachable; otherwise a sentence that names
// the screens concerned.
QString layoutProblem(const Arrangement& arrangement);

}  // namespace tavrix::displayplacer
