/*
 * Tests how an 84-byte touch block becomes contacts and how contacts are printed. The
 * parameterised suite fills one slot of an otherwise zero report, so a case turns on that slot's
 * flag, marker and range alone; the plain tests cover block length, slot order, byte order and log
 * text.
 */
#include "App/touch/touch_report_decoder.h"
#include "tests/touch/touch_rig.h"

#include <gtest/gtest.h>

using namespace tavrix;
using tavrix::test::Report;

namespace {

// The name becomes the test's suffix, so it must be unique and hold only letters, digits or
// underscores.
struct SlotCase {
    const char* name;
    int x, y;
    uint8_t flag, marker;
    bool counts;
};

void PrintTo(const SlotCase& c, std::ostream* os)
{
    *os << c.name;
}

class SlotValidity : public testing::TestWithParam<SlotCase> { };

TEST_P(SlotValidity, OnlyFlaggedMarkedSlotsWithinRangeCount)
{
    const SlotCase& c = GetParam();
    Report r;
    r.slot(3, c.x, c.y, c.flag, c.marker);
    const auto contacts = TouchReport::decode(r.bytes);
    ASSERT_TRUE(contacts);
    // A rejected slot still gives a successful decode with an empty list, unlike a short block,
    // which gives no result.
    if (!c.counts) {
        EXPECT_TRUE(contacts->empty());
        return;
    }
    ASSERT_EQ(contacts->size(), 1);
    EXPECT_EQ((*contacts)[0], (TouchPoint{4, c.x, c.y}));  // id = slot + 1
}

// Both limits are inclusive: 4096 counts, 4097 does not. Flag 7 passes like 1, but marker 0x31
// fails. 0x0A0B is 2571 and would come back as 11 without its high byte.
INSTANTIATE_TEST_SUITE_P(
    Slots, SlotValidity,
    testing::Values(SlotCase{"inRange", 1200, 877, 1, 0x30, true}, SlotCase{"xAt4096", 4096, 0, 1, 0x30, true},
                    SlotCase{"yAt4096", 0, 4096, 1, 0x30, true}, SlotCase{"xAt4097", 4097, 10, 1, 0x30, false},
                    SlotCase{"yAt4097", 10, 4097, 1, 0x30, false}, SlotCase{"flagZero", 100, 100, 0, 0x30, false},
                    SlotCase{"otherFlagValue", 100, 100, 7, 0x30, true}, SlotCase{"marker31", 100, 100, 1, 0x31, false},
                    SlotCase{"highBytesUsed", 0x0A0B, 0x0102, 1, 0x30, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TouchReportDecoder, ShortBlockIsIgnoredAndLongerBlockReadsOnlyEightyFourBytes)
{
    Report r = Report::touches({{10, 20}});
    std::vector<uint8_t> shortBlock(r.bytes.begin(), r.bytes.end() - 1);
    EXPECT_FALSE(TouchReport::decode(shortBlock));

    std::vector<uint8_t> longBlock = r.bytes;
    longBlock.resize(200, 0xFF);  // junk after the report is not read
    const auto contacts = TouchReport::decode(longBlock);
    ASSERT_TRUE(contacts);
    EXPECT_EQ(contacts->size(), 1);
}

TEST(TouchReportDecoder, ContactsKeepSlotOrderAndLittleEndianCoordinates)
{
    Report r;
    // Filled as 7, 0, 9 but expected as 0, 7, 9, with ids 1, 8, 10.
    r.slot(7, 0x0102, 0x0304).slot(0, 1, 2).slot(9, 4096, 4096);
    r.bytes[0] = 0xAA;  // byte 0 of slot 0 is not read
    const auto contacts = TouchReport::decode(r.bytes);
    ASSERT_TRUE(contacts);
    ASSERT_EQ(contacts->size(), 3);
    EXPECT_EQ((*contacts)[0], (TouchPoint{1, 1, 2}));
    EXPECT_EQ((*contacts)[1], (TouchPoint{8, 0x0102, 0x0304}));
    EXPECT_EQ((*contacts)[2], (TouchPoint{10, 4096, 4096}));
}

TEST(TouchReportDecoder, LogLineListsContactsOrSaysNone)
{
    EXPECT_EQ(TouchReport::logLine(TouchContacts{}), QStringLiteral("无触摸点"));
    TouchContacts two;
    two.add(TouchPoint{1, 10, 20});
    two.add(TouchPoint{3, 30, 40});
    EXPECT_EQ(TouchReport::logLine(two), QStringLiteral("触摸点1: X=10, Y=20 按下\n触摸点3: X=30, Y=40 按下"));
}

}  // namespace
