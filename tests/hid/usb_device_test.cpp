#include "App/core/console.h"
#include "App/hid/device_permission.h"
#include "App/hid/usb_device.h"
#include "tests/support/fake_hidapi.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace tavrix;
using tavrix::test::FakeHid;

namespace {

Device osdInterface(QString path, QString serial = QStringLiteral("A1"))
{
    return Device{0x1A86, 0xE5E3, serial, QStringLiteral("TAVRIX"), path, 0xFF00, 0x01};
}

struct OpenCase {
    const char* name;
    const char* path;
    bool pathOpens;
    bool idsOpen;
    int nonblockingResult;
    bool expectOpen;
    size_t expectPathCalls;
    size_t expectIdCalls;
    size_t expectClosedHandles;
};

class OpenTest : public testing::TestWithParam<OpenCase> { };

}  // namespace

TEST_P(OpenTest, OpensByPathThenIdsAndLeavesNothingOpenOnFailure)
{
    const OpenCase& c = GetParam();
    FakeHid fake;
    if (c.pathOpens)
        fake.openablePaths = {c.path};
    fake.openByIdsSucceeds = c.idsOpen;
    fake.setNonblockingResult = c.nonblockingResult;
    UsbDevice device(osdInterface(QString::fromUtf8(c.path)), fake.api());

    EXPECT_EQ(device.open(), c.expectOpen);

    EXPECT_EQ(device.isOpen(), c.expectOpen);
    EXPECT_EQ(device.hasHandle(), c.expectOpen);
    EXPECT_EQ(fake.openPathCalls.size(), c.expectPathCalls);
    if (c.expectPathCalls) {
        EXPECT_EQ(fake.openPathCalls[0], c.path);
    }
    ASSERT_EQ(fake.openByIdsCalls.size(), c.expectIdCalls);
    if (c.expectIdCalls) {
        EXPECT_EQ(fake.openByIdsCalls[0].vendorId, 0x1A86);
        EXPECT_EQ(fake.openByIdsCalls[0].productId, 0xE5E3);
        EXPECT_EQ(fake.openByIdsCalls[0].serialNumber, L"A1");
    }
    EXPECT_EQ(fake.closedHandles.size(), c.expectClosedHandles);
    for (int arg : fake.setNonblockingArgs)
        EXPECT_EQ(arg, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenTest,
                         testing::Values(
                             //        name               path            path  ids    nb   open   pc id closed
                             OpenCase{"ByPath", "/dev/hidraw4", true, true, 0, true, 1, 0, 0},
                             OpenCase{"StalePathFallsBack", "/dev/gone", false, true, 0, true, 1, 1, 0},
                             OpenCase{"EmptyPathUsesIds", "", false, true, 0, true, 0, 1, 0},
                             OpenCase{"NothingOpens", "/dev/gone", false, false, 0, false, 1, 1, 0},
                             OpenCase{"PathNonblockingFails", "/dev/hidraw4", true, true, -1, false, 1, 0, 1},
                             OpenCase{"IdsNonblockingFails", "", false, true, -1, false, 0, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UsbDeviceClose, SecondCloseDoesNothingAndDestructionReleasesTheHandle)
{
    FakeHid fake;
    fake.openablePaths = {"/dev/hidraw4"};
    {
        UsbDevice device(osdInterface(QStringLiteral("/dev/hidraw4")), fake.api());
        ASSERT_TRUE(device.open());
        device.close();
        device.close();
        EXPECT_FALSE(device.isOpen());
        EXPECT_FALSE(device.hasHandle());
        EXPECT_EQ(fake.closedHandles, fake.handedOut);
        ASSERT_TRUE(device.open());  // a closed record can be opened again
    }
    ASSERT_EQ(fake.handedOut.size(), 2u);
    EXPECT_EQ(fake.closedHandles, fake.handedOut);
}

TEST(UsbDeviceWrite, WritesTheReportInChunksUntilDone)
{
    FakeHid fake;
    fake.openablePaths = {"/dev/hidraw4"};
    UsbDevice device(osdInterface(QStringLiteral("/dev/hidraw4")), fake.api());
    ASSERT_TRUE(device.open());
    const std::array<uint8_t, 7> report{0x00, 0x6A, 0x2A, 0x01, 0x02, 0x4B, 0x00};

    fake.writeResult = [](size_t length) { return static_cast<int>(std::min<size_t>(length, 4)); };
    EXPECT_EQ(device.write(report), HidWriteResult::written);

    ASSERT_EQ(fake.writes.size(), 2u);
    EXPECT_EQ(fake.writes[0], (std::vector<uint8_t>{0x00, 0x6A, 0x2A, 0x01}));
    EXPECT_EQ(fake.writes[1], (std::vector<uint8_t>{0x02, 0x4B, 0x00}));
}

TEST(UsbDeviceWrite, EmptyReportCallsNothing)
{
    FakeHid fake;
    fake.openablePaths = {"/dev/hidraw4"};
    UsbDevice device(osdInterface(QStringLiteral("/dev/hidraw4")), fake.api());
    ASSERT_TRUE(device.open());
    EXPECT_EQ(device.write({}), HidWriteResult::written);
    EXPECT_TRUE(fake.writes.empty());
}

TEST(UsbDeviceWrite, FailedOrStalledWriteStopsAndDropsTheRest)
{
    for (int failure : {-1, 0}) {
        FakeHid fake;
        fake.openablePaths = {"/dev/hidraw4"};
        UsbDevice device(osdInterface(QStringLiteral("/dev/hidraw4")), fake.api());
        ASSERT_TRUE(device.open());
        int calls = 0;
        fake.writeResult = [&](size_t length) { return ++calls == 1 ? 2 : failure; };
        const std::array<uint8_t, 5> report{0x00, 0x6A, 0x2C, 0x01, 0x04};
        EXPECT_EQ(device.write(report), HidWriteResult::failed) << failure;
        EXPECT_EQ(calls, 2) << failure;
    }
}

TEST(UsbDeviceWrite, WithoutHandleSendsNothing)
{
    FakeHid fake;
    UsbDevice neverOpened(osdInterface(QStringLiteral("/dev/hidraw4")), fake.api());
    const std::array<uint8_t, 5> report{0x00, 0x6A, 0x2C, 0x01, 0x04};
    EXPECT_EQ(neverOpened.write(report), HidWriteResult::noHandle);

    fake.openablePaths = {"/dev/hidraw4"};
    UsbDevice closed(osdInterface(QStringLiteral("/dev/hidraw4")), fake.api());
    ASSERT_TRUE(closed.open());
    closed.close();
    EXPECT_EQ(closed.write(report), HidWriteResult::noHandle);
    EXPECT_TRUE(fake.writes.empty());
}

// A node this user may not open: the failure is told apart, and the
// explanation names the udev rule and the command that installs it, once.
TEST(UsbDeviceOpen, PermissionDeniedIsReportedWithTheUdevRule)
{
    FakeHid fake;
    fake.openError = L"Failed to open a device with path '/dev/hidraw7': Permission denied";
    std::vector<QString> lines;
    auto previous = Console::setSink([&lines](const QString& line) { lines.push_back(line); });

    UsbDevice device(osdInterface(QStringLiteral("/dev/hidraw7")), fake.api());
    EXPECT_FALSE(device.open());
    EXPECT_EQ(device.openFailure(), HidOpenFailure::denied);
    EXPECT_FALSE(device.open());
    Console::setSink(std::move(previous));

    std::vector<QString> hints;
    for (const QString& line : lines) {
        if (line.contains(QLatin1String(kUdevRuleFileName)))
            hints.push_back(line);
    }
    ASSERT_EQ(hints.size(), 1u) << "explained once per node";
    EXPECT_TRUE(hints[0].contains(QLatin1String("/dev/hidraw7")));
    EXPECT_TRUE(hints[0].contains(QLatin1String("permission denied")));
    EXPECT_TRUE(hints[0].contains(QLatin1String("sudo install -m 644 ")));
    EXPECT_TRUE(hints[0].contains(QLatin1String("/etc/udev/rules.d/60-tavrix-monitor.rules")));
}

TEST(UsbDeviceOpen, OtherFailuresAreNotMistakenForPermission)
{
    FakeHid fake;
    fake.openError = L"Failed to open a device with path '/dev/hidraw8': No such device";
    UsbDevice device(osdInterface(QStringLiteral("/dev/hidraw8")), fake.api());
    EXPECT_FALSE(device.open());
    EXPECT_EQ(device.openFailure(), HidOpenFailure::failed);

    fake.openablePaths = {"/dev/hidraw8"};
    EXPECT_TRUE(device.open());
    EXPECT_EQ(device.openFailure(), HidOpenFailure::none);
}
