#include "App/app/modules/settings/settings_controller.h"
#include "App/app/services/display_settings_controller.h"
#include "App/core/controller_registry.h"
#include "App/home_controller.h"
#include "App/utils/sp.h"
#include "tests/touch/touch_rig.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavrix;
using namespace tavrix::test;

namespace {

class HomeControllerTest : public testing::Test {
protected:
    QTemporaryDir dir;
    TouchRig rig;
    ControllerRegistry registry;

    void SetUp() override
    {
        // A failed assertion here skips the test body, so no test runs with its store in an
        // unusable directory.
        ASSERT_TRUE(dir.isValid());
        Sp::setStoreFile(dir.filePath("preferences.json"));
        registry.setCurrentRoute(QStringLiteral("/home"));
    }
    void TearDown() override
    {
        registry.clear();
        rig.settle();
    }
};

TEST_F(HomeControllerTest, RegistersSettingsAndTheTouchServiceThenThePermanentOsdController)
{
    rig.addTouchInterface();
    registry.put(std::make_unique<HomeController>(registry, rig.clock), false);
    rig.settle();
    auto* touch = registry.find<HidTouchController>();
    ASSERT_NE(touch, nullptr);
    EXPECT_TRUE(touch->isConnected()) << "the touch service's onInit ran";
    ASSERT_NE(registry.find<DisplaySettingsController>(), nullptr);
    EXPECT_NE(registry.find<SettingsController>(), nullptr);

    // Leaving the home route takes the touch service and the settings with
    // it, not the OSD controller.
    registry.removeRouteBound(QStringLiteral("/home"));
    rig.settle();
    EXPECT_EQ(registry.find<HidTouchController>(), nullptr);
    EXPECT_EQ(registry.find<SettingsController>(), nullptr);
    EXPECT_NE(registry.find<DisplaySettingsController>(), nullptr);
}

TEST_F(HomeControllerTest, KeepsControllersThatAreAlreadyRegistered)
{
    // Registered before the HomeController, so comparing addresses afterwards shows whether this
    // instance was kept or replaced.
    auto& existing = registry.put(std::make_unique<HidTouchController>(rig.clock), false);
    registry.put(std::make_unique<HomeController>(registry, rig.clock), false);
    rig.settle();
    EXPECT_EQ(registry.find<HidTouchController>(), &existing);
}

}  // namespace
