// KDE Plasma keeps the monitor's touchscreen on its output through KWin's
// input devices: the monitor's touch devices (and only those) get the
// output's connector, read back, and an empty name gives the mapping back.
// KWin is played by the test on a bus of its own.

#include "input_relay/platform/kwin/kscreen_doctor_config.h"
#include "input_relay/platform/kwin/kwin_touchscreen.h"
#include "tests/plugin_compositor/fake_compositor.h"
#include "tests/plugin_compositor/fake_kwin_input.h"
#include "tests/support/private_session_bus.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace tavrix::test {
namespace {

using namespace platform;

// Two outputs side by side: eDP-1 covers x from 0 to 1919 and DP-2 starts at 1920. DP-2 is the one
// the tests map to.
const char kTwoOutputs[] = R"({"outputs": [
  {"name": "eDP-1", "connected": true, "enabled": true, "priority": 1, "pos": {"x": 0, "y": 0}, "currentModeId": "1",
   "modes": [{"id": "1", "refreshRate": 60, "size": {"width": 1920, "height": 1200}}]},
  {"name": "DP-2", "connected": true, "enabled": true, "priority": 2, "pos": {"x": 1920, "y": 0}, "currentModeId": "1",
   "modes": [{"id": "1", "refreshRate": 60, "size": {"width": 1920, "height": 1080}}]}]})";

// Runs the fake KWin objects in a thread of their own, so a blocking D-Bus call made from the test
// thread can still be answered. Each test opens the "client" connection itself, and TearDown
// closes it.
class KWinTouchscreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        if (!bus.start(folder.path()))
            GTEST_SKIP() << "dbus-daemon is not available";
        state.layout = *kwin::parseKScreenJson(kTwoOutputs, nullptr);
        // The monitor's touchscreen, its pen interface on the same ids, and a touchpad.
        monitorTouch = new FakeKWinInputDevice("event7", 0x1a86, 0xe5e3, true);
        monitorOther = new FakeKWinInputDevice("event8", 0x1a86, 0xe5e3, false);
        // Reports touch as true on purpose, so only its vendor and product set it apart.
        // monitorOther is the opposite case: the right ids, but no touch.
        touchpad = new FakeKWinInputDevice("event3", 0x06cb, 0xcdaa, true);
        manager = new FakeKWinInputManager({monitorTouch, monitorOther, touchpad});
        for (QObject* object : std::initializer_list<QObject*>{manager, monitorTouch, monitorOther, touchpad})
            object->moveToThread(&serviceThread);
        serviceThread.start();
        ASSERT_TRUE(manager->publish(QDBusConnection::connectToBus(bus.address(), QStringLiteral("kwin"))));
    }
    // Also runs after a skipped SetUp, where the thread never started and the pointers are still
    // null, which quit, wait and delete all accept.
    void TearDown() override
    {
        // Connection names are global to the process, and connectToBus returns an existing
        // connection of the same name. Left open, they would tie the next test to this test's bus.
        QDBusConnection::disconnectFromBus(QStringLiteral("kwin"));
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        serviceThread.quit();
        // The objects live in this thread, so it has to finish before the test thread may delete
        // them.
        serviceThread.wait();
        delete manager;
        delete monitorTouch;
        delete monitorOther;
        delete touchpad;
    }

    // Declared before the bus so that it is destroyed after it, as the bus was started with this
    // path.
    QTemporaryDir folder;
    PrivateSessionBus bus;
    QThread serviceThread;
    // FakeCompositor keeps a reference to this, so it has to outlive the display system each test
    // builds.
    FakeCompositorState state;
    FakeKWinInputManager* manager = nullptr;
    FakeKWinInputDevice* monitorTouch = nullptr;
    FakeKWinInputDevice* monitorOther = nullptr;
    FakeKWinInputDevice* touchpad = nullptr;
};

TEST_F(KWinTouchscreenTest, TheMonitorsTouchDeviceFollowsItsOutputAndIsGivenBack)
{
    compositor::CompositorDisplaySystem displays(std::make_unique<FakeCompositor>(state));
    kwin::KWinTouchscreen touchscreen(QDBusConnection::connectToBus(bus.address(), QStringLiteral("client")), displays);
    EXPECT_EQ(touchscreen.deviceCount(), 1);
    EXPECT_EQ(touchscreen.mapToDisplay(compositor::displayIdFor("DP-2")), true);
    EXPECT_EQ(monitorTouch->outputName, QStringLiteral("DP-2"));
    EXPECT_TRUE(monitorOther->outputName.isEmpty()) << "not a touchscreen";
    EXPECT_TRUE(touchpad->outputName.isEmpty()) << "not the monitor";

    // A failed mapping must leave the earlier one alone, so the output is still DP-2 on the next
    // line.
    EXPECT_EQ(touchscreen.mapToDisplay(424242), false) << "an unknown display maps nothing";
    EXPECT_EQ(monitorTouch->outputName, QStringLiteral("DP-2"));
    EXPECT_TRUE(touchscreen.unmap());
    EXPECT_TRUE(monitorTouch->outputName.isEmpty());
    EXPECT_FALSE(touchscreen.setEnabled(false)) << "the compositor keeps the touchscreen on";
}

TEST_F(KWinTouchscreenTest, WithoutTheMonitorNothingIsMapped)
{
    // The manager reads this list on each property request, so the change shows although publish
    // has already run. It is made before the client exists, when nobody is asking yet. The
    // monitor's devices stay registered on the bus but are no longer listed.
    manager->devices = {touchpad};
    compositor::CompositorDisplaySystem displays(std::make_unique<FakeCompositor>(state));
    kwin::KWinTouchscreen touchscreen(QDBusConnection::connectToBus(bus.address(), QStringLiteral("client")), displays);
    EXPECT_EQ(touchscreen.deviceCount(), 0);
    EXPECT_EQ(touchscreen.mapToDisplay(compositor::displayIdFor("DP-2")), false);
    EXPECT_TRUE(touchpad->outputName.isEmpty());
}

}  // namespace
}  // namespace tavrix::test
