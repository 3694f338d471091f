// GNOME's displays through mutter's DisplayConfig, served over a private bus
// from recorded states of real monitor sets: many modes, fractional rates and
// scales, both layout modes. The plugin's own mode choice runs on top.

#include "input_relay/display/display_operations.h"
#include "input_relay/platform/compositor/compositor_display_system.h"
#include "input_relay/platform/desktop/thread_sleeper.h"
#include "input_relay/platform/mutter/gnome_touchscreen_setting.h"
#include "input_relay/platform/mutter/mutter_display_config.h"
#include "input_relay/platform/sim/sim_process_runner.h"
#include "input_relay/platform/sim/sim_workspace.h"
#include "input_relay/plugin_log.h"
#include "tests/plugin_compositor/fake_mutter_service.h"
#include "tests/support/private_session_bus.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace tavrix::test {
namespace {

using namespace platform;
using namespace platform::compositor;
using platform::mutter::MutterDisplayConfig;

// A laptop panel at 1.5 in GNOME's logical layout, and the touch monitor
// (EDID GWD 0x4140) to its right with the rates monitors really offer.
const char kLaptopAndTouch[] = R"({"serial": 7, "layoutMode": 1, "supportsChangingLayoutMode": true,
 "monitors": [
  {"connector": "eDP-1", "vendor": "BOE", "product": "0x0a1b", "serial": "0x00000000", "displayName": "Built-in display",
   "modes": [{"id": "2880x1800@60.001", "width": 2880, "height": 1800, "rate": 60.001, "scales": [1.0, 1.25, 1.5, 2.0],
              "current": true, "preferred": true},
             {"id": "1920x1200@59.950", "width": 1920, "height": 1200, "rate": 59.95, "scales": [1.0, 1.5]}]},
  {"connector": "DP-2", "vendor": "GWD", "product": "0x4140", "serial": "0x00000007", "displayName": "Touch 13",
   "modes": [{"id": "1920x1080@60.000", "width": 1920, "height": 1080, "rate": 60.0, "scales": [1.0, 2.0],
              "current": true, "preferred": true},
             {"id": "1920x1080@59.940", "width": 1920, "height": 1080, "rate": 59.94, "scales": [1.0, 2.0]},
             {"id": "1920x1080@50.000", "width": 1920, "height": 1080, "rate": 50.0, "scales": [1.0, 2.0]},
             {"id": "1920x1080@29.970", "width": 1920, "height": 1080, "rate": 29.97, "scales": [1.0, 2.0]},
             {"id": "1280x720@59.940", "width": 1280, "height": 720, "rate": 59.94, "scales": [1.0]}]}],
 "logicalMonitors": [
  {"x": 0, "y": 0, "scale": 1.5, "transform": 0, "primary": true, "monitors": ["eDP-1"]},
  {"x": 1920, "y": 0, "scale": 1.0, "transform": 0, "primary": false, "monitors": ["DP-2"]}]})";

const DisplayId kPanel = displayIdFor(QStringLiteral("eDP-1"));
const DisplayId kTouch = displayIdFor(QStringLiteral("DP-2"));

class MutterDisplays : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        if (!bus.start(folder.path()))
            GTEST_SKIP() << "dbus-daemon is not available";
        service = new FakeMutterService(QJsonDocument::fromJson(kLaptopAndTouch).object());
        // The service answers from a thread of its own: the backend's calls block.
        service->moveToThread(&serviceThread);
        serviceThread.start();
        ASSERT_TRUE(service->publish(QDBusConnection::connectToBus(bus.address(), QStringLiteral("service"))));
        client = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(bus.address(), "client"));
        ASSERT_TRUE(MutterDisplayConfig::available(*client));
        displays = std::make_unique<CompositorDisplaySystem>(std::make_unique<MutterDisplayConfig>(*client));
    }
    void TearDown() override
    {
        displays.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("service"));
        serviceThread.quit();
        serviceThread.wait();
        delete service;
    }

    std::optional<DisplayMode> modeOf(DisplayId id, int64_t pixelWidth, double rate)
    {
        for (const auto& mode : displays->allModes(id).value_or(std::vector<DisplayMode>{}))
            if (mode.pixelWidth == pixelWidth && std::abs(mode.refreshRate - rate) < 0.001)
                return mode;
        return std::nullopt;
    }

    // The plugin's platform with these displays.
    Platform pluginPlatform()
    {
        Platform platform;
        platform.name = "mutter";
        platform.sleeper = std::make_unique<ThreadSleeper>();
        platform.processes = std::make_unique<sim::SimProcessRunner>();
        platform.workspace = std::make_unique<sim::SimWorkspace>();
        platform.displays = std::move(displays);
        return platform;
    }

    QTemporaryDir folder;
    PrivateSessionBus bus;
    QThread serviceThread;
    FakeMutterService* service = nullptr;
    std::unique_ptr<QDBusConnection> client;
    std::unique_ptr<CompositorDisplaySystem> displays;
};

TEST_F(MutterDisplays, ReadsMonitorsModesScalesAndTheEdidNumbers)
{
    EXPECT_EQ(displays->activeDisplays(32), (std::vector<DisplayId>{kPanel, kTouch}));
    EXPECT_EQ(displays->mainDisplay(), kPanel);
    EXPECT_EQ(displays->bounds(kPanel), (DisplayBounds{0, 0, 1920, 1200}));  // logical: 2880 / 1.5
    EXPECT_DOUBLE_EQ(displays->screen(kPanel)->backingScaleFactor, 1.5);
    EXPECT_EQ(displays->screen(kPanel)->name, QStringLiteral("Built-in display"));
    EXPECT_EQ(displays->bounds(kTouch), (DisplayBounds{1920, 0, 1920, 1080}));
    // The touch monitor is recognised by its EDID numbers: GWD is 7908.
    EXPECT_EQ(displays->vendorNumber(kTouch), 7908u);
    EXPECT_EQ(displays->modelNumber(kTouch), 0x4140u);
    EXPECT_EQ(displays->serialNumber(kTouch), 7u);
    ASSERT_TRUE(displays->allModes(kTouch));
    EXPECT_EQ(displays->allModes(kTouch)->size(), 5u);
}

TEST_F(MutterDisplays, PhysicalLayoutModeCountsPixels)
{
    service->state.insert("layoutMode", 2);
    EXPECT_EQ(displays->bounds(kPanel), (DisplayBounds{0, 0, 2880, 1800}));
    EXPECT_DOUBLE_EQ(displays->screen(kPanel)->backingScaleFactor, 1.0);
}

TEST_F(MutterDisplays, AModeIsAppliedPersistentlyAsAWholeLayoutAndReadBack)
{
    const auto mode = modeOf(kTouch, 1920, 59.94);
    ASSERT_TRUE(mode);
    ASSERT_EQ(displays->setMode(kTouch, *mode), DisplayError::NoError);
    ASSERT_EQ(service->applied.size(), 1u);
    const AppliedConfig& config = service->applied[0];
    EXPECT_EQ(config.serial, 7u);
    EXPECT_EQ(config.method, 2u) << "persistent, as GNOME Settings keeps a change";
    EXPECT_EQ(config.properties.value("layout-mode").toUInt(), 1u);
    ASSERT_EQ(config.logicalMonitors.size(), 2u);
    EXPECT_EQ(config.logicalMonitors[0].scale, 1.5);  // the untouched monitor keeps its own
    EXPECT_TRUE(config.logicalMonitors[0].primary);
    EXPECT_EQ(config.logicalMonitors[1].monitors,
              (std::vector<std::pair<QString, QString>>{{"DP-2", "1920x1080@59.940"}}));
    EXPECT_DOUBLE_EQ(displays->currentMode(kTouch)->refreshRate, 59.94);
}

TEST_F(MutterDisplays, TheTouchMonitorTurnedUprightAndMadeMain)
{
    ASSERT_EQ(displays->setRotation(kTouch, 90), DisplayError::NoError);
    EXPECT_EQ(service->applied.back().logicalMonitors[1].transform, 3u);  // a quarter turn right
    EXPECT_EQ(displays->bounds(kTouch), (DisplayBounds{1920, 0, 1080, 1920}));
    EXPECT_EQ(displays->rotation(kTouch), 90);

    auto configuration = displays->beginConfiguration();
    configuration.configuration->configureOrigin(kTouch, 0, 0);
    configuration.configuration->configureOrigin(kPanel, -1920, 0);
    ASSERT_EQ(configuration.configuration->complete(true), DisplayError::NoError);
    EXPECT_EQ(displays->mainDisplay(), kTouch);
    EXPECT_EQ(displays->bounds(kPanel), (DisplayBounds{-1920, 0, 1920, 1200}));
    const auto& logicals = service->applied.back().logicalMonitors;
    EXPECT_EQ(QPoint(logicals[0].x, logicals[0].y), QPoint(0, 0));  // mutter wants the layout at (0, 0)
    EXPECT_EQ(QPoint(logicals[1].x, logicals[1].y), QPoint(1920, 0));
    EXPECT_FALSE(logicals[0].primary);
    EXPECT_TRUE(logicals[1].primary);
}

TEST_F(MutterDisplays, ARefusalIsAFailureWithMuttersReasonInTheLog)
{
    service->refusal = QStringLiteral("Logical monitors not adjacent");
    std::vector<QString> lines;
    input_relay::ScopedPluginLogCapture capture([&](const QString& line) { lines.push_back(line); });
    EXPECT_EQ(displays->setRotation(kTouch, 180), DisplayError::Failure);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().contains("Logical monitors not adjacent")) << lines.back().toStdString();
    EXPECT_EQ(displays->rotation(kTouch), 0);
}

TEST_F(MutterDisplays, MonitorsChangedReachesTheCallbacks)
{
    std::vector<std::pair<DisplayId, uint32_t>> heard;
    ReconfigurationToken token = 0;
    ASSERT_EQ(displays->registerReconfigurationCallback(
                  [&](DisplayId id, uint32_t flags) {
                      heard.push_back({id, flags});
                  },
                  &token),
              DisplayError::NoError);
    // Someone else (GNOME Settings) moves the touch monitor below the panel.
    QDBusConnection other = QDBusConnection::connectToBus(bus.address(), QStringLiteral("settings"));
    MutterDisplayConfig settings(other);
    auto layout = settings.read(nullptr);
    ASSERT_TRUE(layout);
    layout->outputs[1].position = QPoint(0, 1200);
    ASSERT_TRUE(settings.apply(*layout, nullptr));
    const QDeadlineTimer deadline(5000);
    while (heard.empty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].first, kTouch);
    EXPECT_TRUE(heard[1].second & DisplayChange::Moved);
    displays->removeReconfigurationCallback(token);
    QDBusConnection::disconnectFromBus(QStringLiteral("settings"));
}

TEST_F(MutterDisplays, ThePluginsDisplayListIsOneRoundTrip)
{
    Platform platform = pluginPlatform();
    input_relay::DisplayOperations ops(platform, {}, [](int, std::function<void()>) {});
    const int before = service->stateCalls;
    const auto listed = ops.getDisplayInfo();
    EXPECT_EQ(listed.size(), 2u);
    EXPECT_EQ(service->stateCalls - before, 1) << "every display's every field from one GetCurrentState";
}

TEST_F(MutterDisplays, ThePluginPicksTheModeOfTheRateAskedFor)
{
    Platform platform = pluginPlatform();
    input_relay::DisplayOperations ops(platform, {}, [](int, std::function<void()>) {});
    struct Case {
        int64_t width, height;
        double rate;
        const char* mode;
    };
    for (const Case c : {Case{1920, 1080, 50.0, "1920x1080@50.000"}, Case{1920, 1080, 29.97, "1920x1080@29.970"},
                         Case{1280, 720, 59.94, "1280x720@59.940"}, Case{1920, 1080, 60.0, "1920x1080@60.000"}}) {
        ASSERT_TRUE(ops.setDisplayResolution(kTouch, c.width, c.height, c.rate)) << c.mode;
        EXPECT_EQ(service->applied.back().logicalMonitors[1].monitors[0].second, QString::fromLatin1(c.mode));
    }
}

TEST(GnomeTouchscreenSetting, PathAndValueText)
{
    EXPECT_EQ(mutter::touchscreenSettingPath(0x1a86, 0xe5e3),
              QStringLiteral(
                  "org.gnome.desktop.peripherals.touchscreen:/org/gnome/desktop/peripherals/touchscreens/1a86:e5e3/"));
    EXPECT_EQ(mutter::stringArrayText({"GWD", "Touch 13", ""}), QStringLiteral("['GWD', 'Touch 13', '']"));
    EXPECT_EQ(mutter::stringArrayText({"it's", "a\\b"}), QStringLiteral("['it\\'s', 'a\\\\b']"));
}

}  // namespace
}  // namespace tavrix::test
