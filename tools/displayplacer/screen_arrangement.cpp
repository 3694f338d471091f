/*
 * Works out in memory where screens end up after size and origin changes, and rejects layouts that
 * would not hold together; it makes no calls to the display system. arrangeScreens applies new
 * sizes and shifts neighbours, then sets the given origins, then moves the whole layout so that
 * the main display sits at (0,0). layoutProblem judges the result, and its text, when not empty,
 * is returned in place of the arrangement. Rectangles are half-open throughout: touching screens
 * have equal edge coordinates and do not overlap.
 */
#include "tools/displayplacer/screen_arrangement.h"

#include "tools/displayplacer/screen_config.h"

#include <QStringList>

#include <algorithm>
#include <set>
#include <tuple>

namespace tavrix::displayplacer {
namespace {

// The first column past the screen: x 0 and width 1920 give 1920, which is exactly the x of a
// neighbour touching on the right.
int64_t right(const ScreenPlace& s)
{
    return s.x + s.width;
}

int64_t bottom(const ScreenPlace& s)
{
    return s.y + s.height;
}

// Length that [a1, a2) and [b1, b2) share; 0 or less when they only meet or
// are apart.
int64_t shared(int64_t a1, int64_t a2, int64_t b1, int64_t b2)
{
    // For [0,1080) and [200,1280) this is 1080 - 200 = 880; for [0,1080) and [1080,2160) it is 0.
    return std::min(a2, b2) - std::max(a1, b1);
}

bool overlap(const ScreenPlace& a, const ScreenPlace& b)
{
    return shared(a.x, right(a), b.x, right(b)) > 0 && shared(a.y, bottom(a), b.y, bottom(b)) > 0;
}

// Sharing a piece of an edge; meeting at a corner does not count, as the
// pointer cannot pass there.
bool adjacent(const ScreenPlace& a, const ScreenPlace& b)
{
    // Equal edges are not enough. With 1920x1080 screens at (0,0) and (1920,1080) the right edge
    // meets the other's left, but the shared height is 0, so they count as apart.
    const bool sideBySide = (right(a) == b.x || right(b) == a.x) && shared(a.y, bottom(a), b.y, bottom(b)) > 0;
    const bool stacked = (bottom(a) == b.y || bottom(b) == a.y) && shared(a.x, right(a), b.x, right(b)) > 0;
    return sideBySide || stacked;
}

// Moves the screens that hang on the right (or bottom) edge of screens[index],
// and those hanging on theirs, by `delta`. Screens in `pinned` stay.
void moveWithEdge(std::vector<ScreenPlace>& screens, size_t index, bool horizontal, int64_t delta,
                  const std::set<platform::DisplayId>& pinned)
{
    if (delta == 0)
        return;
    // hanging is both the work list and the result: it grows while it is scanned, so a screen
    // hanging on a hanging screen is found too. seen keeps any screen from being added, and so
    // shifted, twice.
    std::vector<size_t> hanging{index};
    std::set<size_t> seen{index};
    for (size_t k = 0; k < hanging.size(); ++k) {
        const ScreenPlace& edge = screens[hanging[k]];
        for (size_t j = 0; j < screens.size(); ++j) {
            const ScreenPlace& other = screens[j];
            // A pinned screen is not added to the list, so it neither moves nor passes the shift
            // on to screens beyond it.
            if (seen.count(j) || pinned.count(other.id))
                continue;
            const bool hangs = horizontal
                ? other.x == right(edge) && shared(edge.y, bottom(edge), other.y, bottom(other)) > 0
                : other.y == bottom(edge) && shared(edge.x, right(edge), other.x, right(other)) > 0;
            if (hangs) {
                hanging.push_back(j);
                seen.insert(j);
            }
        }
    }
    // Starts at 1 because entry 0 is the resized screen itself. Shifting waits until the search is
    // done, as the edge tests need the old positions. With screens 1920 wide at x 0, 1920 and
    // 3840, widening the first to 2560 moves the others by 640, to 2560 and 4480.
    for (size_t k = 1; k < hanging.size(); ++k)
        (horizontal ? screens[hanging[k]].x : screens[hanging[k]].y) += delta;
}

QString names(const std::vector<const ScreenPlace*>& screens)
{
    QStringList list;
    for (const ScreenPlace* s : screens)
        list << s->name;
    return list.join(QStringLiteral(", "));
}

}  // namespace

std::variant<Arrangement, QString> arrangeScreens(Arrangement current,
                                                  const std::map<platform::DisplayId, PlaceChange>& changes)
{
    std::vector<ScreenPlace>& screens = current.screens;
    std::set<platform::DisplayId> pinned;
    // Screens with a given origin are pinned, since that origin is final and must not be shifted
    // by a neighbour's new size.
    for (const auto& [id, change] : changes)
        if (change.origin)
            pinned.insert(id);

    // New sizes first, each carrying its neighbours along, in the system's
    // order of screens (never the order of the arguments).
    for (size_t i = 0; i < screens.size(); ++i) {
        const auto change = changes.find(screens[i].id);
        if (change == changes.end() || !change->second.size)
            continue;
        const auto [width, height] = *change->second.size;
        // Both calls have to come before the new size is stored: neighbours are recognised by
        // touching the old right or bottom edge. A negative difference pulls them closer when the
        // screen shrinks.
        moveWithEdge(screens, i, true, width - screens[i].width, pinned);
        moveWithEdge(screens, i, false, height - screens[i].height, pinned);
        screens[i].width = width;
        screens[i].height = height;
    }

    // Then every given origin, all in the one space they were written in.
    std::optional<platform::DisplayId> newMain;
    for (ScreenPlace& screen : screens) {
        const auto change = changes.find(screen.id);
        if (change == changes.end() || !change->second.origin)
            continue;
        std::tie(screen.x, screen.y) = *change->second.origin;
        // A screen placed at (0,0) becomes the main display. Two screens given that origin would
        // cover each other and are rejected as overlapping below.
        if (screen.x == 0 && screen.y == 0)
            newMain = screen.id;
    }
    if (newMain)
        current.main = *newMain;
    const auto main =
        std::find_if(screens.begin(), screens.end(), [&](const ScreenPlace& s) { return s.id == current.main; });
    // If the recorded main display is not among the screens, the first one takes its role, so that
    // there is a starting point for the reachability check.
    if (main == screens.end() && !screens.empty())
        current.main = screens.front().id;
    // This has to be a copy: the loop sets the anchor screen's own position to 0, and a reference
    // would leave every later screen unshifted. With the main display at (100,0) and another at
    // (2020,0), the result is (0,0) and (1920,0).
    const ScreenPlace anchor = main != screens.end() ? *main : screens.empty() ? ScreenPlace{} : screens.front();
    for (ScreenPlace& screen : screens) {
        screen.x -= anchor.x;
        screen.y -= anchor.y;
    }

    if (const QString problem = layoutProblem(current); !problem.isEmpty())
        return problem;
    return current;
}

// Returns an empty string when the layout holds. The checks run from overlap to reachability to
// total size, and the first failure is the one reported.
QString layoutProblem(const Arrangement& arrangement)
{
    const std::vector<ScreenPlace>& screens = arrangement.screens;
    // Needed before the extent check, which starts from screens.front().
    if (screens.empty())
        return {};
    for (size_t i = 0; i < screens.size(); ++i)
        for (size_t j = i + 1; j < screens.size(); ++j)
            if (overlap(screens[i], screens[j]))
                return QStringLiteral("screens %1 and %2 would overlap").arg(screens[i].name, screens[j].name);

    // Every screen must be reachable from the main display across shared edges.
    std::vector<bool> reached(screens.size(), false);
    std::vector<size_t> queue;
    for (size_t i = 0; i < screens.size(); ++i)
        if (screens[i].id == arrangement.main) {
            reached[i] = true;
            queue.push_back(i);
        }
    // Spreads outward from the main display. The queue grows during the loop, so a screen two
    // neighbours away is reached through the one between; reached keeps each screen from being
    // queued twice.
    for (size_t k = 0; k < queue.size(); ++k)
        for (size_t j = 0; j < screens.size(); ++j)
            if (!reached[j] && adjacent(screens[queue[k]], screens[j])) {
                reached[j] = true;
                queue.push_back(j);
            }
    std::vector<const ScreenPlace*> cutOff;
    for (size_t i = 0; i < screens.size(); ++i)
        if (!reached[i])
            cutOff.push_back(&screens[i]);
    // If no screen matches the main id, the queue stays empty, every screen counts as cut off, and
    // the name of the main display is left blank.
    if (!cutOff.empty())
        return QStringLiteral("%1 %2 would be detached from the main display %3: screens must share an edge")
            .arg(cutOff.size() == 1 ? QStringLiteral("screen") : QStringLiteral("screens"), names(cutOff),
                 queue.empty() ? QString() : screens[queue.front()].name);

    int64_t left = screens.front().x, top = screens.front().y, farRight = right(screens.front()),
            farBottom = bottom(screens.front());
    for (const ScreenPlace& s : screens) {
        left = std::min(left, s.x);
        top = std::min(top, s.y);
        farRight = std::max(farRight, right(s));
        farBottom = std::max(farBottom, bottom(s));
    }
    // Measures the box around all screens, including any at negative coordinates, in each
    // direction separately. A span exactly equal to the limit passes.
    if (farRight - left > kMaxDesktopExtent || farBottom - top > kMaxDesktopExtent)
        return QStringLiteral("the desktop would be %1x%2, larger than %3 in one direction")
            .arg(farRight - left)
            .arg(farBottom - top)
            .arg(kMaxDesktopExtent);
    return {};
}

}  // namespace tavrix::displayplacer
