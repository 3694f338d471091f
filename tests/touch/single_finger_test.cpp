// One finger, end to end: reports through the read stream, the recogniser and
// the pointer actions, to the calls the fake plugin receives.

#include "tests/touch/touch_rig.h"

#include <gtest/gtest.h>

using namespace tavrix;
using namespace tavrix::test;

namespace {

class SingleFinger : public testing::Test {
protected:
    TouchRig rig;

    void SetUp() override { ASSERT_TRUE(rig.startConnected()); }

    static std::pair<double, double> xy(const PluginCall& c) { return {c.real("x"), c.real("y")}; }
};

TEST_F(SingleFinger, TapClicksAtTheTouchOneFiftyMsAfterTheLift)
{
    rig.at(100, Report::touches({{1000, 2000}}));
    rig.at(150, Report::touches({{1000, 2000}}));
    rig.at(300, Report::none());  // 200 ms down
    rig.stepTo(449);
    EXPECT_TRUE(rig.plugin.named("click").empty());
    rig.stepTo(450);
    const auto clicks = rig.plugin.named("click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(xy(clicks[0]), (std::pair{1000.0, 2000.0}));
    EXPECT_EQ(rig.plugin.inputMethods(), (std::vector<std::string>{"moveMouse", "click"}));
}

// Every report with a finger writes its contact and the single-finger line,
// whichever slot the finger is in.
TEST_F(SingleFinger, EachReportWritesItsContactLines)
{
    rig.at(100, Report().slot(0, 1200, 877));
    rig.at(300, Report::none());
    rig.at(1000, Report().slot(1, 4095, 0));
    rig.stepTo(1001);
    for (const char* line : {"] 触摸点1: (1200, 877)", "] 单指触摸: ID:1 (X:1200, Y:877) 按下", "] 触摸点2: (4095, 0)",
                             "] 单指触摸: ID:2 (X:4095, Y:0) 按下"})
        EXPECT_EQ(rig.countPrinted(QString::fromUtf8(line)), 1) << line;
}

TEST_F(SingleFinger, DragSendsDownAtStartDragInTheSameReportAndUpAtTheLastPoint)
{
    rig.at(100, Report::touches({{1000, 1000}}));
    rig.at(110, Report::touches({{1004, 1000}}));
    rig.at(120, Report::touches({{1008, 1000}}));  // 8.0 from the start
    rig.at(130, Report::touches({{1030, 1010}}));
    rig.at(140, Report::none());
    rig.stepTo(1000);

    EXPECT_EQ(rig.plugin.inputMethods(),
              (std::vector<std::string>{"moveMouse", "moveMouse", "mouseDown", "mouseDrag", "mouseDrag", "mouseUp"}));
    EXPECT_EQ(xy(rig.plugin.named("mouseDown")[0]), (std::pair{1000.0, 1000.0}));
    EXPECT_EQ(xy(rig.plugin.named("mouseDrag")[0]), (std::pair{1008.0, 1000.0}));
    EXPECT_EQ(xy(rig.plugin.named("mouseUp")[0]), (std::pair{1030.0, 1010.0}));
}

TEST_F(SingleFinger, PointerMovesAreThrottledByTimeAndDistance)
{
    rig.at(100, Report::touches({{100, 100}}));  // sent: the pointer jumps to the finger
    rig.at(102, Report::touches({{103, 100}}));  // 2 ms later: dropped
    rig.at(104, Report::touches({{100, 100}}));  // dropped
    rig.at(108, Report::touches({{103, 100}}));  // 8 ms after the last sent one, 3 units from the last seen: sent
    rig.at(120, Report::touches({{104, 101}}));  // 1.41 from the last sent: not sent
    rig.at(130, Report::touches({{105, 100}}));  // exactly 2.0 from the last sent: sent
    const auto moves = rig.plugin.named("moveMouse");
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(xy(moves[0]), (std::pair{100.0, 100.0}));
    EXPECT_EQ(xy(moves[1]), (std::pair{103.0, 100.0}));
    EXPECT_EQ(xy(moves[2]), (std::pair{105.0, 100.0}));
}

TEST_F(SingleFinger, RequestsKeepGestureOrderWhileEarlierRepliesAreOutstanding)
{
    rig.plugin.hold("mouseDown");
    rig.plugin.hold("mouseDrag");
    rig.at(100, Report::touches({{1000, 1000}}));
    rig.at(110, Report::touches({{1010, 1000}}));
    rig.at(120, Report::touches({{1020, 1000}}));
    rig.at(130, Report::none());
    EXPECT_EQ(rig.plugin.heldCount("mouseDown"), 1u);
    EXPECT_EQ(rig.plugin.inputMethods(),
              (std::vector<std::string>{"moveMouse", "mouseDown", "mouseDrag", "mouseDrag", "mouseUp"}));
    rig.plugin.releaseHeld("mouseDown");
    rig.plugin.releaseHeld("mouseDrag");
    rig.settle();
    EXPECT_TRUE(rig.printed(QStringLiteral("[实时拖拽] 拖拽完成")));
    EXPECT_EQ(rig.plugin.inputMethods().size(), 5u);
}

TEST_F(SingleFinger, FailingClickIsReportedAndTheNextGestureStillWorks)
{
    rig.plugin.answer("click", [](const engine::EncodableValue&) {
        return engine::MethodResult::error("POST_FAILED", "no event source");
    });
    rig.at(100, Report::touches({{1000, 1000}}));
    rig.at(150, Report::none());
    rig.stepTo(400);
    EXPECT_TRUE(rig.printed(QStringLiteral("单击手势执行失败")));
    rig.at(500, Report::touches({{2000, 1000}}));
    rig.at(520, Report::touches({{2020, 1000}}));
    rig.at(530, Report::none());
    EXPECT_EQ(rig.plugin.named("mouseUp").size(), 1u);
}

}  // namespace
