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

}  // namespace
