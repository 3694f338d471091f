#include "App/hid/usb_device.h"
#include "tests/support/fake_hidapi.h"
#include "tests/support/virtual_scheduler.h"

#include <gtest/gtest.h>

using namespace tavrix;
using tavrix::test::FakeHid;

namespace {

// What a listener saw, with the virtual time of each event.
struct Recorder {
    std::vector<std::pair<int64_t, std::vector<uint8_t>>> blocks;
    std::vector<int64_t> doneAt;
    std::vector<QString> errors;
    const uint8_t* lastBlockData = nullptr;

    ReadListener listener(VirtualScheduler& clock)
    {
        return {[this, &clock](std::span<const uint8_t> block) {
                    blocks.emplace_back(clock.nowMs(), std::vector<uint8_t>(block.begin(), block.end()));
                    lastBlockData = block.data();
                },
                [this, &clock] { doneAt.push_back(clock.nowMs()); },
                [this](const QString& message) { errors.push_back(message); }};
    }
};

class ReadStreamTest : public testing::Test {
protected:
    FakeHid fake;
    VirtualScheduler clock;
    UsbDevice device{Device{0x1A86, 0xE5E3, {}, {}, QStringLiteral("/dev/hidraw4"), 0xFF00, 0x01}, fake.api()};
    Recorder seen;

    void SetUp() override
    {
        fake.openablePaths = {"/dev/hidraw4"};
        ASSERT_TRUE(device.open());
    }
};

}  // namespace

TEST_F(ReadStreamTest, PollsAfterEveryReadAndDeliversViewsOfOneBuffer)
{
    fake.inputReports = {{1, 2, 3}, {4, 5, 6, 7}};
    auto subscription = device.read(64, 50, clock).listen(seen.listener(clock));

    clock.runDue();
    ASSERT_EQ(seen.blocks.size(), 1u);
    const uint8_t* firstView = seen.lastBlockData;
    clock.advance(49);
    EXPECT_EQ(fake.readLengths.size(), 1u);  // nothing before the interval has passed
    clock.advance(1);
    clock.advance(50);  // an idle read (0) still waits the interval

    ASSERT_EQ(seen.blocks.size(), 2u);
    EXPECT_EQ(seen.blocks[0], (std::pair<int64_t, std::vector<uint8_t>>{0, {1, 2, 3}}));
    EXPECT_EQ(seen.blocks[1], (std::pair<int64_t, std::vector<uint8_t>>{50, {4, 5, 6, 7}}));
    EXPECT_EQ(seen.lastBlockData, firstView);
    EXPECT_EQ(fake.readLengths, (std::vector<size_t>{64, 64, 64}));
    EXPECT_TRUE(seen.doneAt.empty());
    EXPECT_TRUE(subscription.isActive());
}

TEST_F(ReadStreamTest, UnplugEndsWithDoneNotErrorAndKeepsTheDeviceOpen)
{
    fake.inputReports = {{9}};
    auto subscription = device.read(84, 1, clock).listen(seen.listener(clock));
    clock.runDue();
    fake.readResultWhenIdle = -1;
    clock.advance(10);

    EXPECT_EQ(seen.blocks.size(), 1u);
    EXPECT_EQ(seen.doneAt, std::vector<int64_t>{1});
    EXPECT_TRUE(seen.errors.empty());
    EXPECT_EQ(fake.readLengths.size(), 2u);
    EXPECT_TRUE(device.isOpen());
    EXPECT_FALSE(subscription.isActive());
}

TEST_F(ReadStreamTest, CloseEndsWithDoneWithoutAnotherRead)
{
    auto subscription = device.read(64, 50, clock).listen(seen.listener(clock));
    clock.runDue();
    device.close();
    clock.advance(500);

    EXPECT_EQ(fake.readLengths.size(), 1u);
    EXPECT_EQ(seen.doneAt, std::vector<int64_t>{50});
    EXPECT_TRUE(seen.errors.empty());
}

TEST_F(ReadStreamTest, CancelStopsReadingEvenFromInsideTheDataHandler)
{
    fake.inputReports = {{1}, {2}, {3}};
    ReadSubscription subscription;
    subscription =
        device.read(64, 50, clock).listen({[&](std::span<const uint8_t>) { subscription.cancel(); }, {}, {}});
    clock.advance(1000);
    EXPECT_EQ(fake.readLengths.size(), 1u);
    EXPECT_FALSE(subscription.isActive());

    auto second = device.read(64, 50, clock).listen(seen.listener(clock));
    clock.runDue();
    second.cancel();
    clock.advance(1000);
    EXPECT_EQ(seen.blocks.size(), 1u);
    EXPECT_EQ(fake.readLengths.size(), 2u);
    EXPECT_TRUE(seen.doneAt.empty());
}

TEST(ReadStreamWithoutHandle, FailsAtOnceWithoutReading)
{
    FakeHid fake;
    VirtualScheduler clock;
    UsbDevice neverOpened(Device{0x1A86, 0xE5E3, {}, {}, QStringLiteral("/dev/hidraw4"), 0xFF00, 0x01}, fake.api());
    Recorder seen;

    auto subscription = neverOpened.read(64, 50, clock).listen(seen.listener(clock));
    clock.runDue();

    ASSERT_EQ(seen.errors.size(), 1u);
    EXPECT_FALSE(seen.errors[0].isEmpty());
    EXPECT_TRUE(seen.doneAt.empty());
    EXPECT_TRUE(fake.readLengths.empty());
    EXPECT_EQ(clock.pendingCount(), 0u);
}
