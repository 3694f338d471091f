#include "App/touch/touch_console.h"
#include "App/touch/touch_gesture_recognizer.h"
#include "tests/support/virtual_scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavrix;

namespace {

struct Event {
    std::string kind;
    double x, y;
    int64_t at;
    bool operator==(const Event&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Event& e)
{
    return os << e.kind << "(" << e.x << ", " << e.y << ")@" << e.at;
}

// Feeds a one-finger stream in virtual time and records the gestures.
class RecognizerTest : public testing::Test {
protected:
    VirtualScheduler clock;
    std::vector<Event> events;
    std::unique_ptr<TouchGestureRecognizer> recognizer;

    void SetUp() override
    {
        Console::setSink({});
        auto record = [this](const char* kind) {
            return [this, kind](double x, double y) { events.push_back(Event{kind, x, y, clock.nowMs()}); };
        };
        recognizer = std::make_unique<TouchGestureRecognizer>(
            clock,
            TouchGestureRecognizer::Callbacks{record("tap"), record("doubleTap"), record("dragStart"),
                                              record("dragUpdate"), record("dragEnd"), record("move")});
    }
    void TearDown() override { Console::setSink({}); }

    void pointAt(int64_t t, int x, int y)
    {
        clock.advance(t - clock.nowMs());
        recognizer->processTouchPoint(TouchPoint{1, x, y});
    }
    void liftAt(int64_t t)
    {
        clock.advance(t - clock.nowMs());
        recognizer->handleTouchEnd();
    }
    std::vector<Event> only(const std::string& kind) const
    {
        std::vector<Event> out;
        for (const auto& e : events)
            if (e.kind == kind)
                out.push_back(e);
        return out;
    }
};

struct ClickCase {
    const char* name;
    int64_t duration;
    bool clicks;
};

void PrintTo(const ClickCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClickDuration : public RecognizerTest, public testing::WithParamInterface<ClickCase> { };

TEST_P(ClickDuration, ClickOnlyUpToTwoHundredMsConfirmedAfterOneFifty)
{
    const ClickCase& c = GetParam();
    pointAt(1000, 500, 500);
    pointAt(1050, 500, 500);
    liftAt(1000 + c.duration);
    clock.advance(149);
    EXPECT_TRUE(only("tap").empty()) << "the tap waits 150 ms for a possible second tap";
    clock.advance(1);
    if (c.clicks)
        EXPECT_EQ(only("tap"), (std::vector<Event>{{"tap", 500, 500, 1000 + c.duration + 150}}));
    else
        EXPECT_TRUE(only("tap").empty());
    clock.advance(1000);
    EXPECT_LE(only("tap").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Edges, ClickDuration,
                         testing::Values(ClickCase{"ms150", 150, true}, ClickCase{"ms200", 200, true},
                                         ClickCase{"ms201", 201, false}, ClickCase{"ms250", 250, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WanderCase {
    const char* name;
    std::vector<std::pair<int, int>> path;  // after the start at (500, 500)
    bool moved;
    bool clicks;
};

void PrintTo(const WanderCase& c, std::ostream* os)
{
    *os << c.name;
}

class Wander : public RecognizerTest, public testing::WithParamInterface<WanderCase> { };

// Panel units are whole numbers, so the smallest step is exactly 1.0 (not a
// move) and the smallest diagonal step is 1.41 (a move).
TEST_P(Wander, StepsOfOneUnitAreNotMovesLargerStepsPreventTheClick)
{
    const WanderCase& c = GetParam();
    pointAt(0, 500, 500);
    int64_t t = 0;
    for (auto [x, y] : c.path)
        pointAt(t += 10, x, y);
    EXPECT_EQ(recognizer->hasMoved(), c.moved);
    liftAt(t + 10);
    clock.advance(150);
    EXPECT_EQ(only("tap").size(), c.clicks ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, Wander,
    testing::Values(
        // drifting one unit per report, ending 6.0 from the start: still a click
        WanderCase{"drift1", {{501, 500}, {502, 500}, {503, 500}, {504, 500}, {505, 500}, {506, 500}}, false, true},
        // one jump of 1.41 and back to the start: moved, no click
        WanderCase{"jump141", {{501, 501}, {501, 501}, {500, 500}}, true, false},
        // drift that ends 11 units away: no click although nothing "moved"
        WanderCase{"drift11",
                   {{501, 500},
                    {502, 500},
                    {503, 500},
                    {504, 500},
                    {505, 500},
                    {506, 500},
                    {507, 500},
                    {508, 500},
                    {509, 500},
                    {510, 500},
                    {511, 500}},
                   false,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecognizerTest, DragStartsAtTheFirstPointAndUpdatesInTheSameReport)
{
    pointAt(0, 100, 100);
    pointAt(10, 104, 100);  // 4 units: a move
    pointAt(20, 106, 100);  // 6 units: still a move
    pointAt(30, 108, 100);  // 8.0: the drag starts here, from (100, 100)
    pointAt(40, 120, 110);
    liftAt(50);
    clock.advance(500);
    EXPECT_EQ(events,
              (std::vector<Event>{{"move", 100, 100, 0},
                                  {"move", 104, 100, 10},
                                  {"move", 106, 100, 20},
                                  {"dragStart", 100, 100, 30},
                                  {"dragUpdate", 108, 100, 30},
                                  {"dragUpdate", 120, 110, 40},
                                  {"dragEnd", 120, 110, 50}}));
}

struct DoubleTapCase {
    const char* name;
    int64_t secondStartAfterLift;
    int64_t secondLiftAfterLift;
    int doubleTaps;
    int taps;
};

void PrintTo(const DoubleTapCase& c, std::ostream* os)
{
    *os << c.name;
}

class DoubleTapWindow : public RecognizerTest, public testing::WithParamInterface<DoubleTapCase> { };

TEST_P(DoubleTapWindow, SecondTouchMustStartBeforeTheClickIsConfirmed)
{
    const DoubleTapCase& c = GetParam();
    pointAt(0, 100, 100);
    liftAt(50);
    pointAt(50 + c.secondStartAfterLift, 120, 100);  // 20 units away
    liftAt(50 + c.secondLiftAfterLift);
    clock.advance(1000);
    const auto doubles = only("doubleTap");
    EXPECT_EQ(int(doubles.size()), c.doubleTaps);
    EXPECT_EQ(int(only("tap").size()), c.taps);
    if (!doubles.empty()) {
        EXPECT_EQ(doubles[0], (Event{"doubleTap", 120, 100, 50 + c.secondLiftAfterLift}));
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, DoubleTapWindow,
                         testing::Values(DoubleTapCase{"startAfter100", 100, 250, 1, 0},
                                         DoubleTapCase{"startAfter149", 149, 300, 1, 0},
                                         // too late for a double tap: the second touch is a click of its own
                                         DoubleTapCase{"liftAfter301", 149, 301, 0, 1},
                                         // the second touch lasts 201 ms: neither is delivered
                                         DoubleTapCase{"secondTooLong", 100, 301, 0, 0},
                                         DoubleTapCase{"startAfter200", 200, 250, 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecognizerTest, SecondTapTooFarAwayClicksThePendingOneAtOnceThenItself)
{
    pointAt(0, 100, 100);
    liftAt(50);
    pointAt(100, 151, 100);  // 51 units away: not a double tap
    liftAt(150);
    clock.advance(1000);
    EXPECT_EQ(only("tap"), (std::vector<Event>{{"tap", 100, 100, 100}, {"tap", 151, 100, 300}}));
    EXPECT_TRUE(only("doubleTap").empty());
    // The first click goes out before the pointer moves to the second touch.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[1], (Event{"tap", 100, 100, 100}));
    EXPECT_EQ(events[2], (Event{"move", 151, 100, 100}));
}

TEST_F(RecognizerTest, SecondTapFiftyUnitsAwayIsStillADoubleTap)
{
    pointAt(0, 100, 100);
    liftAt(50);
    pointAt(100, 150, 100);  // exactly 50 units
    liftAt(150);
    clock.advance(1000);
    EXPECT_TRUE(only("tap").empty());
    EXPECT_EQ(only("doubleTap").size(), 1u);
}

TEST_F(RecognizerTest, DisposeCancelsThePendingClick)
{
    pointAt(0, 100, 100);
    liftAt(50);
    EXPECT_TRUE(recognizer->isClickPending());
    recognizer->dispose();
    clock.advance(1000);
    EXPECT_TRUE(only("tap").empty());
}

}  // namespace
