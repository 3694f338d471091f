// The dual screen page's controller and its life with the page.

#include "App/app/modules/dual_screen_settings/dual_screen_view_model.h"
#include "App/core/controller_registry.h"

#include <gtest/gtest.h>

using namespace tavrix;
using dual_screen::DualScreenMode;
using dual_screen::ScreenRotation;

namespace {

TEST(DualScreenController, StartsInMirrorWithAutoRotation)
{
    DualScreenController controller;
    EXPECT_EQ(controller.dualScreenMode(), DualScreenMode::mirror);
    EXPECT_EQ(controller.screenRotation(), ScreenRotation::auto_);
    EXPECT_TRUE(controller.rotationEnabled());
    EXPECT_EQ(controller.shownRotation(), int(ScreenRotation::auto_));
}

TEST(DualScreenController, RotationReactsOnlyInMirrorAndIsKeptAcrossModes)
{
    DualScreenController controller;
    int notifications = 0;
    QObject::connect(&controller, &Controller::notify, [&] { ++notifications; });

    controller.switchScreenRotation(ScreenRotation::rotate180);
    controller.switchDualScreenMode(DualScreenMode::extend);
    EXPECT_FALSE(controller.rotationEnabled());
    EXPECT_EQ(controller.shownRotation(), -1);

    controller.switchScreenRotation(ScreenRotation::off);  // ignored
    EXPECT_EQ(controller.screenRotation(), ScreenRotation::rotate180);
    EXPECT_EQ(notifications, 2);

    controller.switchDualScreenMode(DualScreenMode::mirror);
    EXPECT_EQ(controller.shownRotation(), int(ScreenRotation::rotate180));
}

TEST(DualScreenViewModel, EachVisitStartsFromMirrorAndAuto)
{
    ControllerRegistry registry;
    registry.setCurrentRoute(QStringLiteral("/home"));
    {
        DualScreenViewModel page(registry);
        ASSERT_EQ(registry.find<DualScreenController>(), page.controller());
        page.controller()->switchDualScreenMode(DualScreenMode::cascade);
        page.controller()->switchScreenRotation(ScreenRotation::off);
    }
    EXPECT_EQ(registry.find<DualScreenController>(), nullptr);

    DualScreenViewModel again(registry);
    EXPECT_EQ(again.controller()->dualScreenMode(), DualScreenMode::mirror);
    EXPECT_EQ(again.controller()->screenRotation(), ScreenRotation::auto_);
}

TEST(DualScreenViewModel, TakesTheControllerAlreadyRegistered)
{
    ControllerRegistry registry;
    auto& existing = registry.put(std::make_unique<DualScreenController>());
    existing.switchDualScreenMode(DualScreenMode::extend);
    DualScreenViewModel page(registry);
    EXPECT_EQ(page.controller(), &existing);
    EXPECT_EQ(page.controller()->dualScreenMode(), DualScreenMode::extend);
}

TEST(DualScreenController, ModeTilesFillTheCurrentAndTintAHoveredOther)
{
    DualScreenController controller;
    EXPECT_EQ(controller.modeTileColors(true, false).foreground, QColor(Qt::white));
    EXPECT_EQ(controller.modeTileColors(false, true).background.alpha(), tile_style::kHoverTintAlpha);
    EXPECT_EQ(controller.modeTileColors(false, false).background, QColor(Qt::white));
}

}  // namespace
