// The screens bound to the system display controller: the page and the
// monitor pages' selectors follow its notifications, the page's choices reach
// the plugin, and neither side outliving the other leaves a dangling call.

#include "App/app/modules/system_display_settings/system_display_page_binding.h"
#include "App/app/modules/system_display_settings/system_display_view_model.h"
#include "App/app/shared/monitor_display_picker.h"
#include "App/app/shared/system_display_binding.h"
#include "tests/system_display/controller_rig.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tavrix;
using namespace tavrix::test;

TEST(SystemDisplayBinding, ThePageShowsTheLoadedDisplaysAndFollowsASelectionFromThePicture)
{
    ControllerRig rig;
    auto& c = rig.start();
    SystemDisplayViewModel page;
    bindSystemDisplayPage(page, c);

    EXPECT_FALSE(page.isLoading());
    EXPECT_EQ(page.layout()->items().size(), 2) << "both displays are painted";
    ASSERT_EQ(page.state().displays.size(), 2u);
    EXPECT_EQ(page.selectedTitle(), c.selectedDisplay()->getDisplayName());
    EXPECT_FALSE(page.rotationVisible()) << "display 1 is the main display";
    ASSERT_EQ(page.resolutionItems().size(), 4);
    EXPECT_EQ(page.resolutionValue(), QVariant(0));

    page.layout()->click(1);
    rig.settle();
    ASSERT_TRUE(c.selectedDisplay());
    EXPECT_EQ(c.selectedDisplay()->displayId, 2);
    EXPECT_EQ(page.state().selectedDisplay->displayId, 2) << "the page follows the controller's notification";
    EXPECT_TRUE(page.rotationVisible());
    EXPECT_EQ(page.resolutionItems().size(), 3) << "display 2's own list";
}

TEST(SystemDisplayBinding, AResolutionChosenOnThePageGoesToThePluginForThatDisplay)
{
    ControllerRig rig;
    auto& c = rig.start();
    c.selectDisplayById(2);
    rig.settle();
    SystemDisplayViewModel page;
    bindSystemDisplayPage(page, c);
    ASSERT_EQ(page.resolutionItems().size(), 3);

    page.chooseResolution(1);  // 1920 × 1080
    rig.step(10);
    const auto calls = rig.plugin.named("setDisplayResolutionSystemLevel");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().map().find("displayId")->toInt(), 2);
    EXPECT_EQ(calls.front().map().find("width")->toInt(), 1920);
    EXPECT_EQ(calls.front().map().find("height")->toInt(), 1080);
}

TEST(SystemDisplayBinding, MonitorPickersListOnlyTheTouchMonitorsAndAChoiceSelectsIt)
{
    ControllerRig rig;
    rig.plugin.displays.push_back(touchDisplayMap(3, 3360, 0, 1920, 1200));
    auto& c = rig.start();
    MonitorDisplayPicker picker;
    bindMonitorPicker(picker, &c);
    ASSERT_EQ(picker.items().size(), 2) << "the other maker's display is not offered";
    EXPECT_EQ(picker.shown()->displayId, 2) << "the selection (display 1) is not among them: the first is shown";

    picker.choose(QVariant::fromValue<qint64>(3));
    rig.settle();
    EXPECT_EQ(c.selectedDisplay()->displayId, 3);
    EXPECT_EQ(picker.shown()->displayId, 3) << "the picker follows the controller";

    MonitorDisplayPicker unbound;
    bindMonitorPicker(unbound, nullptr);
    EXPECT_FALSE(unbound.hasDisplays()) << "without the system display side there is nothing to pick";
}

TEST(SystemDisplayBinding, EitherSideEndingFirstLeavesTheOtherWorking)
{
    ControllerRig rig;
    auto& c = rig.start();
    {
        auto page = std::make_unique<SystemDisplayViewModel>();
        bindSystemDisplayPage(*page, c);
        page.reset();
        c.selectDisplayById(2);  // notifies a page that is gone
        rig.settle();
    }
    auto page = std::make_unique<SystemDisplayViewModel>();
    bindSystemDisplayPage(*page, c);
    c.onClose();
    rig.controller.reset();
    page->chooseResolution(0);  // a choice after the controller ended
    rig.step(10);
    EXPECT_TRUE(rig.plugin.named("setDisplayResolutionSystemLevel").empty());
}
