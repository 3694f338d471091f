#include "App/osd/osd_channel.h"
#include "tests/osd/fake_monitor.h"
#include "tests/support/virtual_scheduler.h"

#include <gtest/gtest.h>

using namespace tavrix;
using tavrix::test::FakeHid;

TEST(OsdChannel, PicksTheVendorDefinedInterfaceAmongSameIdInterfaces)
{
    FakeHid hid;
    hid.interfaces = {
        {0x1A86, 0xE5E3, L"", L"", "/dev/a", 0x0D, 0x04},   {0x1A86, 0xE5E3, L"", L"", "/dev/b", 0xFF00, 0x02},
        {0x1A86, 0x0001, L"", L"", "/dev/c", 0xFF00, 0x01}, {0x1A86, 0xE5E3, L"", L"", "/dev/d", 0xFF00, 0x01},
        {0x1A86, 0xE5E3, L"", L"", "/dev/e", 0xFF00, 0x01},
    };
    HidPlatform::setInstance(std::make_unique<HidPluginMacOS>(hid.api()));
    // The first three entries each miss on one point: usage page, usage, product id. Both /dev/d
    // and /dev/e match fully, and the earlier one wins.
    const auto found = OsdChannel::findOsdDevice();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->devicePath, QStringLiteral("/dev/d"));

    hid.interfaces.resize(3);
    EXPECT_FALSE(OsdChannel::findOsdDevice());
    HidPlatform::setInstance(nullptr);
}

TEST(OsdChannel, WithoutARecordNothingIsSent)
{
    FakeHid hid;
    VirtualScheduler clock;
    HidPlatform::setInstance(std::make_unique<HidPluginMacOS>(hid.api()));
    OsdChannel channel(clock);
    EXPECT_FALSE(channel.connect([](std::span<const uint8_t>) {}));
    const std::array<uint8_t, 5> query{0x00, 0x6A, 0x2C, 0x01, 0x04};
    EXPECT_EQ(channel.send(query), std::nullopt);
    // A refused send must not leave a timer behind.
    EXPECT_EQ(clock.pendingCount(), 0u);
    channel.close();
    HidPlatform::setInstance(nullptr);
}
