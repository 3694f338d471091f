// Touch report layout, message framing and wide-text conversion.

#include "core/touch_report.h"
#include "core/wide_text.h"
#include "core/wire.h"

#include <gtest/gtest.h>

using namespace tavrix::monitorsim;

namespace {

TEST(TouchReport, ContactsFillSlotsInOrderWithTheDecodedLayout)
{
    const std::vector<Contact> contacts{{0x0102, 0x0304}, {4096, 0}, {0, 4096}};
    const TouchReport report = encodeTouchReport(contacts);

    TouchReport expected{};
    expected[0] = 0x01;  // report id
    const std::uint8_t slots[3][8] = {
        {0x01, 0x01, 0x00, 0x02, 0x01, 0x04, 0x03, 0x30},
        {0x00, 0x01, 0x01, 0x00, 0x10, 0x00, 0x00, 0x30},
        {0x00, 0x01, 0x02, 0x00, 0x00, 0x00, 0x10, 0x30},
    };
    for (int s = 0; s < 3; ++s)
        for (int b = 0; b < 8; ++b)
            expected[static_cast<std::size_t>(s * 8 + b)] = slots[s][b];
    expected[80] = 3;
    EXPECT_EQ(report, expected);
}

TEST(TouchReport, ReleaseAndFullPanel)
{
    const TouchReport empty = encodeTouchReport({});
    EXPECT_EQ(empty[0], 0x01);
    for (std::size_t i = 1; i < kTouchReportSize; ++i)
        EXPECT_EQ(empty[i], 0) << "byte " << i;

    std::vector<Contact> ten(10, Contact{7, 9});
    const TouchReport full = encodeTouchReport(ten);
    for (std::size_t slot = 0; slot < 10; ++slot) {
        EXPECT_EQ(full[slot * 8 + 1], 1);
        EXPECT_EQ(full[slot * 8 + 2], slot);
        EXPECT_EQ(full[slot * 8 + 3], 7);
        EXPECT_EQ(full[slot * 8 + 5], 9);
        EXPECT_EQ(full[slot * 8 + 7], 0x30);
    }
    EXPECT_EQ(full[80], 10);
}

TEST(TouchReport, ValidationNamesWhatIsWrong)
{
    EXPECT_EQ(validateContacts(std::vector<Contact>{{4096, 4096}}), "");
    EXPECT_NE(validateContacts(std::vector<Contact>{{4097, 0}}).find("outside the panel"), std::string::npos);
    EXPECT_NE(validateContacts(std::vector<Contact>{{0, 4097}}).find("outside the panel"), std::string::npos);
    EXPECT_NE(validateContacts(std::vector<Contact>(11)).find("at most 10"), std::string::npos);
    // Invalid input never produces contacts in a report.
    EXPECT_EQ(encodeTouchReport(std::vector<Contact>{{5000, 1}})[80], 0);
}

TEST(Wire, FieldsRoundTripThroughAFrame)
{
    const Bytes frame =
        FrameWriter(Msg::Write).u8(0xAB).u16(0xE5E3).u32(0xDEADBEEF).str("sim:osd").bytes(Bytes{0, 0x6A}).finish();
    ASSERT_EQ(frame.size(), 4u + 1 + 1 + 2 + 4 + 4 + 7 + 4 + 2);
    EXPECT_EQ(frame[0], frame.size() - 4);  // little-endian length

    FrameBuffer buffer(kMaxRequestSize);
    buffer.append(frame);
    Bytes payload;
    ASSERT_EQ(buffer.next(payload), FrameBuffer::Status::Frame);
    FrameReader r(payload);
    EXPECT_EQ(r.kind(), Msg::Write);
    EXPECT_EQ(r.u8(), 0xAB);
    EXPECT_EQ(r.u16(), 0xE5E3);
    EXPECT_EQ(r.u32(), 0xDEADBEEFu);
    EXPECT_EQ(r.str(), "sim:osd");
    EXPECT_EQ(r.bytes(), (Bytes{0, 0x6A}));
    EXPECT_TRUE(r.done());
    EXPECT_EQ(buffer.next(payload), FrameBuffer::Status::NeedMore);
}

TEST(Wire, ReaderRefusesToReadPastThePayload)
{
    // A string whose length claims more bytes than the payload holds.
    const Bytes payload{static_cast<std::uint8_t>(Msg::OpenPath), 0xFF, 0xFF, 0xFF, 0x7F, 'x'};
    FrameReader r(payload);
    EXPECT_FALSE(r.str().has_value());
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.u8().has_value());  // stays failed

    FrameReader trailing(Bytes{static_cast<std::uint8_t>(Msg::Enumerate), 0});
    EXPECT_TRUE(trailing.ok());
    EXPECT_FALSE(trailing.done());

    FrameReader empty(Bytes{});
    EXPECT_FALSE(empty.ok());
}

TEST(Wire, BufferCutsFramesAcrossChunksAndRejectsBadLengths)
{
    const Bytes a = FrameWriter(Msg::Plug).finish();
    const Bytes b = FrameWriter(Msg::Text).str("hello").finish();
    Bytes stream = a;
    stream.insert(stream.end(), b.begin(), b.end());

    FrameBuffer buffer(kMaxRequestSize);
    Bytes payload;
    for (std::size_t i = 0; i < stream.size(); ++i) {
        buffer.append({&stream[i], 1});
        if (i + 1 == a.size()) {
            ASSERT_EQ(buffer.next(payload), FrameBuffer::Status::Frame);
            EXPECT_EQ(payload, Bytes{static_cast<std::uint8_t>(Msg::Plug)});
        } else if (i + 1 < stream.size()) {
            EXPECT_EQ(buffer.next(payload), FrameBuffer::Status::NeedMore) << i;
        }
    }
    ASSERT_EQ(buffer.next(payload), FrameBuffer::Status::Frame);
    EXPECT_EQ(FrameReader(payload).kind(), Msg::Text);

    FrameBuffer tooLarge(16);
    tooLarge.append(Bytes{17, 0, 0, 0});
    EXPECT_EQ(tooLarge.next(payload), FrameBuffer::Status::TooLarge);

    FrameBuffer empty(16);
    empty.append(Bytes{0, 0, 0, 0, 1, 0, 0, 0, static_cast<std::uint8_t>(Msg::Plug)});
    EXPECT_EQ(empty.next(payload), FrameBuffer::Status::Empty);
    EXPECT_EQ(empty.next(payload), FrameBuffer::Status::Frame);  // the stream stays in step
}

TEST(WideText, ConvertsBothWaysAndReplacesInvalidInput)
{
    const std::string utf8 = "Touch \xE6\x98\xBE\xE7\xA4\xBA \xF0\x9F\x96\xA5";
    const std::wstring wide = wideFromUtf8(utf8);
    EXPECT_EQ(wide, (std::wstring{L'T', L'o', L'u', L'c', L'h', L' ', 0x663E, 0x793A, L' ', 0x1F5A5}));
    EXPECT_EQ(utf8FromWide(wide), utf8);

    EXPECT_EQ(wideFromUtf8("a\xFF"
                           "b"),
              (std::wstring{L'a', 0xFFFD, L'b'}));
    EXPECT_EQ(wideFromUtf8("\xE6\x98"), (std::wstring{0xFFFD, 0xFFFD}));  // cut short
    EXPECT_EQ(wideFromUtf8("\xC0\x80"), (std::wstring{0xFFFD, 0xFFFD}));  // overlong
    EXPECT_EQ(utf8FromWide(std::wstring{static_cast<wchar_t>(0x110000)}), "\xEF\xBF\xBD");
}

}  // namespace
