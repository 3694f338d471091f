// The home controller's accessibility permission flow: two checks, a pointer
// read when they disagree (never moved), the system prompt and the settings pane.

#include "tests/system_display/controller_rig.h"
#include "tests/system_display/task_pump.h"

#include <gtest/gtest.h>

using namespace tavrix;
using namespace tavrix::test;

namespace {

class PermissionFlow : public ::testing::Test {
protected:
    ControllerRig rig;
    bool done = false;
    QCoro::Task<void> holder;

    void answerChecks(bool plugin, bool direct)
    {
        rig.plugin.answerValue("checkAccessibilityPermission", plugin);
        rig.home.setDirectPermissionCheck([direct] { return direct; });
    }
    void start()
    {
        holder = markDone(rig.home.checkAccessibilityPermission(), &done);
        rig.settle();
    }
};

TEST_F(PermissionFlow, BothChecksFalsePromptsOnceAndOpensTheSettingsAfterHalfASecond)
{
    answerChecks(false, false);
    start();
    EXPECT_EQ(rig.callCount("requestAccessibilityPermission"), 1u);
    EXPECT_EQ(rig.callCount("getCurrentMousePosition"), 0u) << "the checks agree: no pointer test";
    rig.step(499);
    EXPECT_EQ(rig.callCount("openAccessibilitySettings"), 0u);
    EXPECT_EQ(rig.callCount("checkAccessibilityPermission"), 1u);
    rig.step(1);
    EXPECT_EQ(rig.callCount("checkAccessibilityPermission"), 2u) << "a fresh check after the prompt";
    EXPECT_EQ(rig.callCount("openAccessibilitySettings"), 1u);
    EXPECT_TRUE(done);
    EXPECT_FALSE(rig.home.hasAccessibilityPermission());
    EXPECT_EQ(rig.callCount("requestAccessibilityPermission"), 1u);
}

TEST_F(PermissionFlow, DisagreeingChecksAndAReadablePointerGrantItWithoutMovingThePointer)
{
    answerChecks(false, true);
    rig.plugin.answerValue("getCurrentMousePosition", engine::EncodableMap{{"x", 100.0}, {"y", 200.0}});
    start();
    EXPECT_TRUE(done);
    EXPECT_TRUE(rig.home.hasAccessibilityPermission());
    EXPECT_EQ(rig.callCount("getCurrentMousePosition"), 1u);
    EXPECT_EQ(rig.callCount("moveMouse"), 0u) << "the user's pointer is never moved to test a permission";
    EXPECT_EQ(rig.callCount("requestAccessibilityPermission"), 0u);
}

TEST_F(PermissionFlow, AgreeingTrueChecksNeedNothingElse)
{
    answerChecks(true, true);
    start();
    EXPECT_TRUE(done);
    EXPECT_TRUE(rig.home.hasAccessibilityPermission());
    EXPECT_EQ(rig.plugin.calls.size(), 1u);
}

TEST_F(PermissionFlow, APermissionErrorInThePointerTestRunsTheRepair)
{
    answerChecks(false, true);
    rig.plugin.answer("getCurrentMousePosition", [](const auto&) {
        return engine::MethodResult::error("E", "not allowed: accessibility is off");
    });
    start();
    // Settings pane, 1 s, prompt, 500 ms, fresh check, 2 s, the plugin check again.
    EXPECT_EQ(rig.callCount("openAccessibilitySettings"), 1u);
    rig.step(1000);
    EXPECT_EQ(rig.callCount("requestAccessibilityPermission"), 1u);
    rig.plugin.answerValue("checkAccessibilityPermission", true);
    rig.step(500);
    EXPECT_TRUE(rig.home.hasAccessibilityPermission()) << "the fresh check after the prompt";
    rig.step(1999);
    EXPECT_FALSE(done);
    rig.step(1);
    EXPECT_TRUE(done);
    EXPECT_TRUE(rig.home.hasAccessibilityPermission());
}

TEST_F(PermissionFlow, APointerTestFailingForAnotherReasonGivesFalse)
{
    answerChecks(true, false);
    rig.plugin.answer("getCurrentMousePosition", [](const auto&) { return engine::MethodResult::error("E", "gone"); });
    start();
    // false: the flow then prompts, and opens the pane after 500 ms.
    rig.step(500);
    EXPECT_TRUE(done);
    EXPECT_EQ(rig.callCount("requestAccessibilityPermission"), 1u);
    EXPECT_EQ(rig.callCount("openAccessibilitySettings"), 0u) << "the fresh plugin check said true";
    EXPECT_TRUE(rig.home.hasAccessibilityPermission());
}

}  // namespace
