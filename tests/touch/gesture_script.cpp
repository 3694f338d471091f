#include "tests/touch/gesture_script.h"

#include "App/core/console.h"

#include <sstream>
#include <type_traits>

namespace tavrix::test {

namespace {

const char* nameOf(SwipeDirection direction)
{
    switch (direction) {
    case SwipeDirection::up:
        return "up";
    case SwipeDirection::down:
        return "down";
    case SwipeDirection::left:
        return "left";
    case SwipeDirection::right:
        break;
    }
    return "right";
}

std::ostream& operator<<(std::ostream& os, ScreenPoint p)
{
    return os << p.x << ',' << p.y;
}

}  // namespace

std::string describe(const GestureAction& action)
{
    std::ostringstream os;
    std::visit(
        [&os](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, ScrollAction>)
                os << "scroll " << nameOf(a.direction) << ' ' << a.deltaX << ',' << a.deltaY << " at " << a.at;
            else if constexpr (std::is_same_v<A, ZoomAction>)
                os << "zoom " << (a.in ? "in " : "out ") << QString::number(a.magnification, 'f', 3).toStdString()
                   << " at " << a.at;
            else if constexpr (std::is_same_v<A, RightClickAction>)
                os << "rightClick at " << a.at;
            else if constexpr (std::is_same_v<A, ThreeFingerPanAction>)
                os << "pan " << (a.toRight ? "right " : "left ") << a.from << " -> " << a.endX;
            else if constexpr (std::is_same_v<A, MissionControlAction>)
                os << "missionControl " << (a.open ? "open" : "close");
            else
                os << (a.fourFingers ? "pan4 " : "pan5 ") << a.from << " -> " << a.to;
        },
        action);
    return os.str();
}

RecognizerRig::RecognizerRig(int64_t rotation)
    : tracker(clock, DisplayTracker::Hooks{}), recognizer(clock, tracker, missionControl, [this] {
          if (onStateChanged)
              onStateChanged();
      })
{
    Console::setSink({});
    DisplayInfo monitor;
    monitor.displayId = 2;
    monitor.width = 4096;
    monitor.height = 4096;
    monitor.vendorId = 7908;
    monitor.productId = 16704;
    monitor.rotation = rotation;
    tracker.update({monitor});
}

RecognizerRig::~RecognizerRig() = default;

std::vector<std::string> RecognizerRig::play(const GestureScript& script)
{
    std::vector<std::string> out;
    for (const TimedStep& timed : script) {
        clock.advance(timed.at - clock.nowMs());
        const GestureStep& step = timed.step;
        if (step.kind == GestureStep::Kind::missionControlOpened) {
            missionControl.open(clock.nowMs());
            continue;
        }
        if (step.contacts.size() == 1)
            continue;  // the single-finger side's
        TouchContacts contacts;
        int id = 1;
        for (const auto& [x, y] : step.contacts)
            contacts.add(TouchPoint{id++, x, y});
        const GestureActions actions = contacts.empty() ? recognizer.lift() : recognizer.process(contacts);
        for (const GestureAction& action : actions)
            out.push_back(std::to_string(timed.at) + ' ' + describe(action));
    }
    return out;
}

}  // namespace tavrix::test
