// The system display page's controller on GNOME under Wayland: the real
// plugin and display functions find headless mutter by themselves, and a
// rotation and a resolution chosen through the controller become mutter's
// layout. A process of its own: the display functions bind to the session bus
// the process first meets.

#include "App/app/services/system_display_controller.h"
#include "App/core/controller_registry.h"
#include "App/display_tool/ffi_api.h"
#include "App/home_controller.h"
#include "App/relay_client/input_relay.h"
#include "App/utils/sp.h"
#include "engine/local_messenger.h"
#include "engine/plugin_registrar.h"
#include "input_relay/input_relay_plugin.h"
#include "input_relay/platform/compositor/compositor_layout.h"
#include "input_relay/platform/platform.h"
#include "tests/support/headless_mutter.h"
#include "tests/support/virtual_scheduler.h"
#include "tests/system_display/task_pump.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavrix;
using namespace tavrix::test;

namespace {

const QString kBin = QStringLiteral(TAVRIX_BUNDLE_BIN_DIR);

TEST(WaylandSystemDisplay, TheControllerTurnsAndResizesThroughMutter)
{
    HeadlessMutter mutter;
    const CompositorStart started = mutter.start({{1920, 1080}, {1280, 800}});
    if (started.notInstalled())
        GTEST_SKIP() << started.reason.toStdString();
    ASSERT_TRUE(started.running()) << started.reason.toStdString();
    // This process is now a client of that session, as TAVRIX would be.
    const QProcessEnvironment session = mutter.environment();
    // Must come before the platform and the display functions are created below, since they find
    // the session through these variables.
    for (const QString& name : session.keys())
        qputenv(name.toUtf8().constData(), session.value(name).toUtf8());
    // Without DISPLAY there is no X server to fall back on, and without TAVRIX_PLATFORM the choice
    // is left to detection, which the check for "mutter" then confirms.
    qunsetenv("DISPLAY");
    qunsetenv("TAVRIX_PLATFORM");

    QTemporaryDir dir;
    // Keeps the preferences of this run in the temporary folder.
    Sp::setStoreFile(dir.filePath("preferences.json"));
    VirtualScheduler clock;
    display_tool::DisplayServices services{QStringLiteral(TAVRIX_DISPLAY_SERVICES_LIB),
                                           QStringLiteral(TAVRIX_DISPLAY_SERVICES_LIB)};
    FfiApi ffi{clock, services, kBin + "/TAVRIX"};
    engine::LocalMessengerPair pair;
    engine::PluginRegistry plugins(pair.first());
    auto platform = platform::createPlatform();
    ASSERT_EQ(platform->name, "mutter");
    input_relay::InputRelayPlugin::registerWith(plugins.registrarForPlugin(input_relay::kPluginKey),
                                                std::move(platform), {});
    // Links the app's side to the plugin registered on the first end. It points into a local
    // object, so it is detached again at the end of the test.
    InputRelay::attach(&pair.second());
    ControllerRegistry registry;
    HomeController home(registry, clock, ffi);
    SystemDisplayController controller(registry, clock, ffi, &home);
    // Delivering a message may schedule more work, and that work may send more messages, so both
    // are repeated until a round delivers nothing.
    const auto settle = [&] {
        do
            clock.runDue();
        while (pair.deliverAll() > 0);
    };
    // Runs a task to its end while pumping the clock. The holder keeps the wrapping task alive
    // until the result is stored.
    const auto call = [&](QCoro::Task<bool> task) {
        std::optional<bool> result;
        auto holder = storeResult(std::move(task), &result);
        pumpUntil(clock, [&] { return result.has_value(); });
        return result.value_or(false);
    };
    controller.onInit();
    settle();
    const int64_t side = platform::compositor::displayIdFor("Meta-1");
    // Looks the display up afresh on each call, so it reflects the controller's current list and
    // not an earlier copy.
    const auto sideInfo = [&]() -> std::optional<DisplayInfo> {
        for (const auto& d : controller.displays())
            if (d.displayId == side)
                return d;
        return std::nullopt;
    };
    ASSERT_TRUE(sideInfo()) << "the page lists mutter's monitors";
    EXPECT_EQ(sideInfo()->width, 1280);

    EXPECT_TRUE(call(ffi.ffiSetDisplayRotation(side, 90)));
    EXPECT_EQ(mutter.placements()["Meta-1"], (MutterPlacement{1920, 0, 3, false}))
        << "turned a quarter right in mutter's own report";
    EXPECT_TRUE(call(ffi.ffiSetDisplayResolution(side, 1280, 800, 60.0)));  // its one mode, chosen again

    // The page learns of the change at its periodic check, so time is moved by one interval. A
    // monitor of 1280x800 turned by a quarter is then 800 wide.
    clock.advance(SystemDisplayController::kCheckIntervalMs);
    settle();
    ASSERT_TRUE(sideInfo());
    EXPECT_EQ(sideInfo()->width, 800) << "the page sees the turned monitor";
    // Only quarter turns can be expressed as a layout, so 45 degrees must be refused.
    EXPECT_FALSE(call(ffi.ffiSetDisplayRotation(side, 45)));

    // Closed and settled while the messenger is still attached, so that messages sent on closing
    // are still delivered.
    controller.onClose();
    settle();
    InputRelay::attach(nullptr);
}

}  // namespace
