// The touch service keeps the monitor's kernel touchscreen out of the way:
// off while it holds the touch interface, on again when it lets go, and
// mapped to the monitor's display when auto-connect is off. Under Wayland it
// leaves touch to the compositor and only keeps the touchscreen mapped.

#include "tests/touch/touch_rig.h"

#include <gtest/gtest.h>

using namespace tavrix;
using namespace tavrix::test;

namespace {

// The kernel touchscreen calls since the last look, as "method" or "method:displayId".
class KernelTouchscreenCalls {
public:
    explicit KernelTouchscreenCalls(const FakePlugin& plugin) : m_plugin(plugin) { }
    std::vector<std::string> since()
    {
        std::vector<std::string> out;
        for (; m_seen < m_plugin.calls.size(); ++m_seen) {
            const PluginCall& c = m_plugin.calls[m_seen];
            if (!isKernelTouchscreenMethod(c.method))
                continue;
            const engine::EncodableValue* id = c.arguments.toMap() ? c.map().find("displayId") : nullptr;
            out.push_back(id ? c.method + ":" + std::to_string(*id->toInt()) : c.method);
        }
        return out;
    }

private:
    const FakePlugin& m_plugin;
    size_t m_seen = 0;
};

using Calls = std::vector<std::string>;

TEST(KernelTouchscreenSequence, ConnectAutoConnectOffUnplugAndQuit)
{
    TouchRig rig;
    rig.plugin.displays = {displayMap(1, 0, 0, 1920, 1080, true), touchDisplayMap(2, 1920, 0, 1920, 1200)};
    rig.addTouchInterface();
    KernelTouchscreenCalls calls(rig.plugin);

    rig.start();  // connects
    ASSERT_TRUE(rig.controller->isConnected());
    EXPECT_EQ(calls.since(), (Calls{"disableKernelTouchscreen"}));

    rig.controller->setAutoConnectEnabled(false);  // lets go and will not take it again
    rig.settle();
    EXPECT_EQ(calls.since(), (Calls{"enableKernelTouchscreen", "mapKernelTouchscreenToDisplay:2"}));

    rig.controller->setAutoConnectEnabled(true);  // takes it again
    rig.settle();
    ASSERT_TRUE(rig.controller->isConnected());
    EXPECT_EQ(calls.since(), (Calls{"disableKernelTouchscreen"}));

    rig.unplug();  // the read fails: lets go, and will take it again when it comes back
    rig.step(10);
    ASSERT_FALSE(rig.controller->isConnected());
    EXPECT_EQ(calls.since(), (Calls{"enableKernelTouchscreen"}));

    rig.replug();
    rig.step(3100);
    ASSERT_TRUE(rig.controller->isConnected());
    EXPECT_EQ(calls.since(), (Calls{"disableKernelTouchscreen"}));

    rig.controller->onClose();  // quitting (also on SIGTERM, which quits the loop)
    rig.settle();
    EXPECT_EQ(calls.since(), (Calls{"enableKernelTouchscreen"}));
}

TEST(KernelTouchscreenSequence, AutoConnectOffWithoutTheMonitorsDisplayOnlyEnables)
{
    TouchRig rig;
    rig.plugin.displays = {displayMap(1, 0, 0, 1920, 1080, true)};  // no touch monitor display known
    rig.addTouchInterface();
    KernelTouchscreenCalls calls(rig.plugin);
    rig.start();
    calls.since();
    rig.controller->setAutoConnectEnabled(false);
    rig.settle();
    EXPECT_EQ(calls.since(), (Calls{"enableKernelTouchscreen"}));
    // Switched off while not connected: still confined (here: only enabled).
    rig.controller->setAutoConnectEnabled(false);
    rig.settle();
    EXPECT_EQ(calls.since(), (Calls{"enableKernelTouchscreen"}));
}

}  // namespace

TEST(KernelTouchscreenSequence, UnderWaylandTouchIsTheCompositorsAndOnlyTheMappingFollowsTheMonitor)
{
    TouchRig rig;
    const auto main = displayMap(1, 0, 0, 1920, 1080, true);
    rig.plugin.displays = {main, touchDisplayMap(2, 1920, 0, 1920, 1200)};
    rig.addTouchInterface();
    KernelTouchscreenCalls calls(rig.plugin);

    rig.start(true);
    EXPECT_EQ(calls.since(), (Calls{"mapKernelTouchscreenToDisplay:2"}));
    rig.step(3100);
    EXPECT_FALSE(rig.controller->isConnected());
    EXPECT_TRUE(rig.hid.openPathCalls.empty());  // the touch interface is never opened
    EXPECT_FALSE(rig.controller->isScanning());
    EXPECT_TRUE(calls.since().empty());

    // The monitor moves: the compositor's mapping names the monitor, not a place.
    rig.plugin.displays = {main, touchDisplayMap(2, 0, 1080, 1920, 1200)};
    rig.step(3100);
    EXPECT_TRUE(calls.since().empty());

    // Unplugged: the mapping goes back to the desktop; plugged in again, where
    // it was: mapped again.
    rig.plugin.displays = {main};
    rig.step(3100);
    EXPECT_EQ(calls.since(), (Calls{"unmapKernelTouchscreen"}));
    rig.plugin.displays = {main, touchDisplayMap(5, 0, 1080, 1920, 1200)};
    rig.step(3100);
    EXPECT_EQ(calls.since(), (Calls{"mapKernelTouchscreenToDisplay:5"}));

    // Auto-connect does not open the interface either.
    rig.controller->setAutoConnectEnabled(false);
    rig.controller->setAutoConnectEnabled(true);
    rig.step(3100);
    EXPECT_TRUE(rig.hid.openPathCalls.empty());
    EXPECT_TRUE(rig.plugin.inputMethods().empty());

    rig.controller->onClose();
    rig.settle();
    EXPECT_EQ(calls.since(), (Calls{"unmapKernelTouchscreen"}));
}
