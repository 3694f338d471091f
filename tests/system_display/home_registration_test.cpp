// The home controller registers the system display controller, and the touch
// service's display reload after an unplug finds it.

#include "App/app/services/system_display_controller.h"
#include "App/core/controller_registry.h"
#include "App/display_tool/ffi_api.h"
#include "App/home_controller.h"
#include "App/utils/sp.h"
#include "tests/touch/touch_rig.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavrix;
using namespace tavrix::test;

namespace {

TEST(HomeRegistration, TheSystemDisplayControllerIsPermanentAndFoundByTheTouchService)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Sp::setStoreFile(dir.filePath("preferences.json"));
    TouchRig rig;
    ControllerRegistry registry;
    registry.setCurrentRoute(QStringLiteral("/home"));
    display_tool::DisplayServices services(QStringLiteral("/nonexistent/lib.so"),
                                           QStringLiteral("/nonexistent/lib.so"));
    FfiApi ffi(rig.clock, services, QStringLiteral("/nonexistent/TAVRIX"));

    rig.addTouchInterface();
    registry.put(std::make_unique<HomeController>(registry, rig.clock, ffi), false);
    rig.settle();
    auto* systemDisplay = registry.find<SystemDisplayController>();
    ASSERT_NE(systemDisplay, nullptr);
    EXPECT_EQ(systemDisplay->displays().size(), 1u) << "the first load went through the home controller";
    ASSERT_NE(registry.find<HidTouchController>(), nullptr);
    ASSERT_TRUE(registry.find<HidTouchController>()->isConnected());

    const size_t listReads = rig.plugin.named("getDisplayInfo").size();
    rig.step(10);
    rig.unplug();
    rig.step(HidTouchController::kReloadDisplayDelayMs + 10);
    EXPECT_TRUE(rig.printed(QStringLiteral("SystemDisplayController loadDisplayInfo")));
    EXPECT_TRUE(rig.printed(QStringLiteral("✅ 显示器信息刷新完成")));
    EXPECT_FALSE(rig.printed(QStringLiteral("not found or refresh failed")));
    EXPECT_GT(rig.plugin.named("getDisplayInfo").size(), listReads);

    registry.removeRouteBound(QStringLiteral("/home"));
    rig.settle();
    EXPECT_NE(registry.find<SystemDisplayController>(), nullptr) << "permanent";
    registry.clear();
    rig.settle();
}

TEST(HomeRegistration, EveryPageSwitchAsksForTheInputPermissionAgain)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Sp::setStoreFile(dir.filePath("preferences.json"));
    TouchRig rig;
    ControllerRegistry registry;
    registry.setCurrentRoute(QStringLiteral("/home"));
    display_tool::DisplayServices services(QStringLiteral("/nonexistent/lib.so"),
                                           QStringLiteral("/nonexistent/lib.so"));
    FfiApi ffi(rig.clock, services, QStringLiteral("/nonexistent/TAVRIX"));
    auto& home = registry.put(std::make_unique<HomeController>(registry, rig.clock, ffi), false);
    rig.settle();
    const size_t asked = rig.plugin.named("checkAccessibilityPermission").size();
    ASSERT_GE(asked, 1u) << "asked at start";

    rig.plugin.answerValue("checkAccessibilityPermission", false);
    home.switchPage(SettingsPageType::other);
    rig.settle();
    EXPECT_GT(rig.plugin.named("checkAccessibilityPermission").size(), asked);
    EXPECT_FALSE(home.hasAccessibilityPermission()) << "the latest answer is kept";

    registry.clear();
    rig.settle();
}

}  // namespace
