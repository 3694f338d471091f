// The kernel touchscreen on a real X server: Xvfb's own slave pointer
// ("Xvfb mouse") is given the monitor's "Device Product ID", so the X11
// backend finds it like the kernel's touchscreen device; switching it and
// confining it go through the plugin's channel, and the properties are read
// back over a second connection.

#include "tests/plugin/plugin_harness.h"
#include "tests/support/x_test_server.h"

#include "input_relay/platform/backends.h"
#include "input_relay/platform/kernel_touchscreen.h"
#include "input_relay/platform/sim/sim_sleeper.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <cstring>
#include <vector>

using namespace tavrix;
using engine::EncodableMap;
using engine::EncodableValue;
using tavrix::test::XTestServer;

namespace {

class X11KernelTouchscreenTest : public tavrix::test::XvfbSuite {
protected:
    void SetUp() override
    {
        if (!server)
            GTEST_SKIP() << "Xvfb is not available";
        observer = XOpenDisplay(server->display().constData());
        ASSERT_NE(observer, nullptr);
        int major = 2, minor = 2;
        ASSERT_EQ(XIQueryVersion(observer, &major, &minor), Success);
        device = deviceNamed("Xvfb mouse");
        ASSERT_GT(device, 0);
        setEnabledProperty(true);
    }

    void TearDown() override
    {
        plugin.reset();
        if (observer)
            recordDevicesGone();
        if (observer)
            XCloseDisplay(observer);
    }

    void startPlugin()
    {
        auto platform = platform::createX11Platform();
        ASSERT_TRUE(platform);
        platform->sleeper = std::make_unique<platform::sim::SimSleeper>();
        plugin = std::make_unique<tavrix::test::PluginHarness>(std::move(platform));
    }

    EncodableValue call(const std::string& method, const EncodableValue& arguments = {})
    {
        const engine::MethodResult result = plugin->call(method, arguments);
        EXPECT_TRUE(result.isSuccess()) << method;
        XSync(observer, False);
        return result.isSuccess() ? result.value() : EncodableValue();
    }

    int deviceNamed(const char* name)
    {
        int count = 0, id = 0;
        XIDeviceInfo* info = XIQueryDevice(observer, XIAllDevices, &count);
        for (int i = 0; i < count; ++i)
            if (std::strcmp(info[i].name, name) == 0)
                id = info[i].deviceid;
        XIFreeDeviceInfo(info);
        return id;
    }

    void giveProductId(int32_t vendor, int32_t product)
    {
        int32_t ids[2] = {vendor, product};  // XInput 2 takes format-32 items as 32-bit values
        XIChangeProperty(observer, device, XInternAtom(observer, "Device Product ID", False), XA_INTEGER, 32,
                         PropModeReplace, reinterpret_cast<unsigned char*>(ids), 2);
        XSync(observer, False);
    }

    void setEnabledProperty(bool on)
    {
        unsigned char value = on;
        XIChangeProperty(observer, device, XInternAtom(observer, "Device Enabled", False), XA_INTEGER, 8,
                         PropModeReplace, &value, 1);
        XSync(observer, False);
    }

    void recordDevicesGone()
    {
        XDeleteProperty(observer, DefaultRootWindow(observer),
                        XInternAtom(observer, "_TAVRIX_TOUCHSCREEN_SWITCHED_OFF", False));
        XSync(observer, False);
    }

    bool enabled()
    {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        XIGetProperty(observer, device, XInternAtom(observer, "Device Enabled", False), 0, 1, False, XA_INTEGER, &type,
                      &format, &items, &after, &data);
        const bool on = data && data[0];
        XFree(data);
        return on;
    }

    std::vector<float> matrix()
    {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        XIGetProperty(observer, device, XInternAtom(observer, "Coordinate Transformation Matrix", False), 0, 9, False,
                      AnyPropertyType, &type, &format, &items, &after, &data);
        std::vector<float> values(items);
        if (data)
            std::memcpy(values.data(), data, items * sizeof(float));
        XFree(data);
        return values;
    }

    // The record of what TAVRIX switched off, as a copy leaves it on the root
    // window: its process id, then the devices.
    void writeRecord(long owner, int recordedDevice)
    {
        long values[2] = {owner, recordedDevice};
        XChangeProperty(observer, DefaultRootWindow(observer),
                        XInternAtom(observer, "_TAVRIX_TOUCHSCREEN_SWITCHED_OFF", False), XA_INTEGER, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(values), 2);
        XSync(observer, False);
    }

    bool recordPresent()
    {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(observer, DefaultRootWindow(observer),
                           XInternAtom(observer, "_TAVRIX_TOUCHSCREEN_SWITCHED_OFF", False), 0, 16, False,
                           AnyPropertyType, &type, &format, &items, &after, &data);
        XFree(data);
        return type != None;
    }

    // A process id that no process has any more.
    static long endedProcessId()
    {
        QProcess done;
        done.start("true", {});
        done.waitForFinished();
        return done.processId() > 0 ? done.processId() : 999999;
    }

    Display* observer = nullptr;
    int device = 0;
    std::unique_ptr<tavrix::test::PluginHarness> plugin;
};

EncodableValue displayArgument(const EncodableValue& id)
{
    return EncodableValue(EncodableMap{{"displayId", id}});
}

TEST_F(X11KernelTouchscreenTest, OnlyTheMonitorsDeviceIsTouched)
{
    giveProductId(0x046D, 0xC52B);  // some mouse
    startPlugin();
    EXPECT_EQ(call("disableKernelTouchscreen"), EncodableValue(false)) << "no device of the monitor";
    EXPECT_TRUE(enabled());
    EXPECT_EQ(call("mapKernelTouchscreenToDisplay", displayArgument(call("getMainDisplayId"))), EncodableValue(false));
}

TEST_F(X11KernelTouchscreenTest, DisableEnableMapAndReenableOnExit)
{
    giveProductId(platform::kMonitorUsbVendorId, platform::kMonitorUsbProductId);
    startPlugin();

    EXPECT_EQ(call("disableKernelTouchscreen"), EncodableValue(true));
    EXPECT_FALSE(enabled());
    EXPECT_EQ(call("enableKernelTouchscreen"), EncodableValue(true));
    EXPECT_TRUE(enabled());

    // Xvfb's one 1280x800 screen is the whole desktop: confining to it is the identity.
    EXPECT_EQ(call("mapKernelTouchscreenToDisplay", displayArgument(call("getMainDisplayId"))), EncodableValue(true));
    EXPECT_EQ(matrix(), (std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(call("mapKernelTouchscreenToDisplay", displayArgument(EncodableValue(int64_t(999)))),
              EncodableValue(false))
        << "an unknown display";

    // Switched off and the program ends (quit, or SIGTERM quitting the loop):
    // the plugin's platform switches it on again.
    EXPECT_EQ(call("disableKernelTouchscreen"), EncodableValue(true));
    EXPECT_FALSE(enabled());
    plugin.reset();
    XSync(observer, False);
    EXPECT_TRUE(enabled());
}

TEST_F(X11KernelTouchscreenTest, ADeviceSwitchedOffByTheUserStaysOff)
{
    giveProductId(platform::kMonitorUsbVendorId, platform::kMonitorUsbProductId);
    setEnabledProperty(false);  // `xinput disable` by hand
    startPlugin();
    plugin.reset();
    XSync(observer, False);
    EXPECT_FALSE(enabled()) << "only what TAVRIX switched off is switched on again";
}

// kill -9 (or a crash) of the program holding the plugin: its guard switches
// the touchscreen on again within seconds and leaves no record behind.
TEST_F(X11KernelTouchscreenTest, AfterKill9TheGuardSwitchesItOnAgain)
{
    giveProductId(platform::kMonitorUsbVendorId, platform::kMonitorUsbProductId);
    QProcess holder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromLatin1(server->display()));
    holder.setProcessEnvironment(env);
    holder.start(RELAYCTL_PATH, {"--platform", "x11", "--listen", "60", "disableKernelTouchscreen"});
    ASSERT_TRUE(holder.waitForStarted(5000));
    QDeadlineTimer switchedOff(15000);
    while (enabled() && !switchedOff.hasExpired())
        QThread::msleep(20);
    ASSERT_FALSE(enabled()) << holder.readAllStandardError().toStdString();
    EXPECT_TRUE(recordPresent());

    holder.kill();  // SIGKILL: nothing of the program runs any more
    holder.waitForFinished();
    QDeadlineTimer back(5000);
    while (!enabled() && !back.hasExpired())
        QThread::msleep(20);
    EXPECT_TRUE(enabled()) << "the touchscreen stayed off after the program was killed";
    EXPECT_FALSE(recordPresent());
}

// What an earlier copy recorded and left off (its guard ended with it) comes
// back when the plugin starts, without touch being driven at all; what a
// copy still running switched off stays off.
TEST_F(X11KernelTouchscreenTest, AtStartWhatAnEndedCopyLeftOffComesBack)
{
    giveProductId(platform::kMonitorUsbVendorId, platform::kMonitorUsbProductId);
    struct Case {
        const char* owner;
        long pid;
        bool comesBack;
    };
    QProcess running;
    running.start("sleep", {"30"});
    ASSERT_TRUE(running.waitForStarted());
    const Case cases[] = {
        {"an ended copy", endedProcessId(), true},
        {"a running copy", running.processId(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner);
        setEnabledProperty(false);
        writeRecord(c.pid, device);
        startPlugin();
        EXPECT_EQ(enabled(), c.comesBack);
        EXPECT_EQ(recordPresent(), !c.comesBack);
        plugin.reset();
        recordDevicesGone();
    }
    running.kill();
    running.waitForFinished();
}

}  // namespace
