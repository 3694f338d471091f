#pragma once
// The multi-finger recogniser driven by a script of reports over virtual
// time, as the touch service hands them on: a report without contacts is the
// lift, one-contact reports are not the recogniser's. What it decides comes
// back as one line per action: "<time> <action>".

#include "App/touch/display_tracker.h"
#include "App/touch/multi_finger_recognizer.h"
#include "tests/support/virtual_scheduler.h"

#include <string>
#include <utility>
#include <vector>

namespace tavrix::test {

using Contacts = std::vector<std::pair<int, int>>;  // touch units, in slot order

struct GestureStep {
    enum class Kind { report, missionControlOpened };
    GestureStep(Contacts contacts) : contacts(std::move(contacts)) { }  // NOLINT: a report reads as its contacts
    explicit GestureStep(Kind kind) : kind(kind) { }

    Kind kind = Kind::report;
    Contacts contacts;
};

struct TimedStep {
    int64_t at;
    GestureStep step;
};
using GestureScript = std::vector<TimedStep>;

inline GestureStep lift()
{
    return GestureStep(Contacts{});
}
inline GestureStep one(int x, int y)
{
    return GestureStep(Contacts{{x, y}});
}
// Reports of two, three or four fingers side by side around (cx, cy), in touch units.
inline Contacts two(int cx, int cy, int spread = 100)
{
    return {{cx - spread / 2, cy}, {cx + spread / 2, cy}};
}
inline Contacts three(int cx, int cy)
{
    return {{cx - 100, cy}, {cx, cy}, {cx + 100, cy}};
}
inline Contacts four(int cx, int cy)
{
    return {{cx - 150, cy}, {cx - 50, cy}, {cx + 50, cy}, {cx + 150, cy}};
}
// The plugin answered an open: Mission Control is open from now on (the
// actor's part, played by the script).
inline GestureStep missionControlOpened()
{
    return GestureStep(GestureStep::Kind::missionControlOpened);
}

// "scroll up 0,200 at 1050,960", "zoom in 0.120 at 1050,1000", ...
std::string describe(const GestureAction& action);

class RecognizerRig {
public:
    // The touch monitor at the origin, 4096 points square, turned `rotation` degrees.
    explicit RecognizerRig(int64_t rotation = 0);
    ~RecognizerRig();

    std::vector<std::string> play(const GestureScript& script);

    VirtualScheduler clock;
    DisplayTracker tracker;
    MissionControlState missionControl;
    std::function<void()> onStateChanged;
    MultiFingerRecognizer recognizer;
};

}  // namespace tavrix::test
