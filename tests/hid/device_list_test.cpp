#include "App/hid/hid_platform.h"
#include "tests/support/fake_hidapi.h"

#include <gtest/gtest.h>

using namespace tavrix;
using tavrix::test::FakeHid;
using tavrix::test::FakeInterface;

TEST(DeviceList, ConvertsEveryRecordInOrderIncludingNullStrings)
{
    FakeHid fake;
    fake.interfaces = {
        {0x1A86, 0xE5E3, L"SN-1", L"Touch \u00e9cran", "/dev/hidraw3", 0x0D, 0x04},
        {0x1A86, 0xE5E3, std::nullopt, std::nullopt, std::nullopt, 0xFF00, 0x01},
        {0xFFFF, 0x0001, L"", L"\U0001F600", "/dev/h\xc3\xa9", 0x01, 0x06},
    };
    HidPluginMacOS platform(fake.api());

    const DeviceList devices = platform.getDeviceList();

    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(
        devices[0]->toString(),
        QStringLiteral("Device{vendorId: 6790, productId: 58851, serialNumber: SN-1, productName: Touch \u00e9cran, "
                       "devicePath: /dev/hidraw3, usagePage: 13, usage: 4}"));
    EXPECT_EQ(devices[1]->serialNumber, QString());
    EXPECT_EQ(devices[1]->productName, QString());
    EXPECT_EQ(devices[1]->devicePath, QString());
    EXPECT_EQ(devices[1]->usagePage, 0xFF00);
    EXPECT_EQ(devices[1]->usage, 0x01);
    EXPECT_EQ(devices[2]->vendorId, 0xFFFF);
    EXPECT_EQ(devices[2]->productName, QString::fromUcs4(U"\U0001F600"));
    EXPECT_EQ(devices[2]->devicePath, QStringLiteral("/dev/h\u00e9"));
    for (const auto& device : devices)
        EXPECT_FALSE(device->isOpen());
    EXPECT_EQ(fake.enumerateCalls, 1);
    EXPECT_EQ(fake.freeCalls, 1);
}

TEST(DeviceList, UsbStringsThatLookLikePlaceholdersPrintAsThemselves)
{
    const Device device{1, 2, QStringLiteral("%1"), QStringLiteral("%2 %7"), QStringLiteral("/dev/%6"), 3, 4};
    EXPECT_EQ(device.toString(),
              QStringLiteral("Device{vendorId: 1, productId: 2, serialNumber: %1, productName: %2 %7, "
                             "devicePath: /dev/%6, usagePage: 3, usage: 4}"));
}

TEST(DeviceList, EmptyEnumerationGivesEmptyListWithoutFreeing)
{
    FakeHid fake;
    HidPluginMacOS platform(fake.api());
    EXPECT_TRUE(platform.getDeviceList().empty());
    EXPECT_EQ(fake.freeCalls, 0);
}

TEST(DeviceList, UnboundOrIncompleteLibraryGivesEmptyListAndUnopenableDevices)
{
    FakeHid fake;
    fake.interfaces = {{0x1A86, 0xE5E3, L"", L"", "/dev/hidraw0", 0xFF00, 0x01}};
    fake.openablePaths = {"/dev/hidraw0"};
    auto partial = std::make_shared<HidApi>(*fake.api());
    partial->write = nullptr;

    EXPECT_TRUE(HidPluginMacOS(nullptr, QStringLiteral("not found")).getDeviceList().empty());
    EXPECT_TRUE(HidPluginMacOS(partial).getDeviceList().empty());
    UsbDevice device(Device{0x1A86, 0xE5E3, {}, {}, QStringLiteral("/dev/hidraw0"), 0xFF00, 0x01}, partial);
    EXPECT_FALSE(device.open());
    EXPECT_EQ(fake.enumerateCalls, 0);
    EXPECT_TRUE(fake.openPathCalls.empty());
}

TEST(DeviceList, FreeFunctionUsesTheInstalledPlatform)
{
    FakeHid fake;
    fake.interfaces = {{0x1A86, 0xE5E3, L"", L"", "/dev/hidraw0", 0xFF00, 0x01}};
    HidPlatform::setInstance(nullptr);
    EXPECT_TRUE(getDeviceList().empty());
    HidPlatform::setInstance(std::make_unique<HidPluginMacOS>(fake.api()));
    EXPECT_EQ(getDeviceList().size(), 1u);
    HidPlatform::setInstance(nullptr);
}

TEST(HidApiBinding, BindsEveryFunctionOfTheInstalledLibrary)
{
    const HidApiBinding binding = bindHidApi();
    ASSERT_TRUE(binding.api) << binding.error.toStdString();
    EXPECT_TRUE(binding.api->isComplete());
    EXPECT_TRUE(binding.error.isEmpty());
}
