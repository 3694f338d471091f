// EDID base blocks: identity numbers as CoreGraphics reports them, the
// monitor name, and refusal of short or damaged blocks.

#include "input_relay/platform/x11/edid.h"

#include <gtest/gtest.h>

using namespace tavrix::platform;

namespace {

// A base block of the touch monitor: manufacturer 0x1EE4, product 0x4140,
// serial 0x01020304, name descriptor "TAVRIX Touch" in the second slot.
QByteArray touchMonitorEdid()
{
    QByteArray block(128, '\0');
    const unsigned char header[] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    for (int i = 0; i < 8; ++i)
        block[i] = char(header[i]);
    block[8] = char(0x1E);
    block[9] = char(0xE4);
    block[10] = char(0x40);
    block[11] = char(0x41);
    block[12] = char(0x04);
    block[13] = char(0x03);
    block[14] = char(0x02);
    block[15] = char(0x01);
    block[18] = 1;
    block[19] = 4;
    // First descriptor: a detailed timing (non-zero pixel clock).
    block[54] = char(0x38);
    block[55] = char(0x4A);
    // Second: monitor name.
    block[75] = char(0xFC);
    const QByteArray name = "TAVRIX Touch\n";
    for (int i = 0; i < name.size(); ++i)
        block[77 + i] = name[i];
    // Third: serial text, which is not the name.
    block[93] = char(0xFF);
    uint8_t sum = 0;
    for (int i = 0; i < 127; ++i)
        sum = uint8_t(sum + uint8_t(block[i]));
    block[127] = char(uint8_t(256 - sum));
    return block;
}

TEST(Edid, ValidBlockGivesVendorProductSerialAndName)
{
    QString error;
    const auto info = parseEdid(touchMonitorEdid(), &error);
    ASSERT_TRUE(info) << error.toStdString();
    EXPECT_EQ(info->vendorNumber, 7908u);
    EXPECT_EQ(info->productNumber, 16704u);
    EXPECT_EQ(info->serialNumber, 0x01020304u);
    EXPECT_EQ(info->manufacturer, "GWD");
    EXPECT_EQ(info->monitorName, "TAVRIX Touch");

    // Extension blocks after the base block are allowed.
    EXPECT_TRUE(parseEdid(touchMonitorEdid() + QByteArray(128, '\x01')));
}

TEST(Edid, NameIsOptional)
{
    QByteArray block = touchMonitorEdid();
    block[75] = char(0xFE);  // an unspecified text descriptor instead
    block[127] = char(uint8_t(uint8_t(block[127]) + 0xFC - 0xFE));
    const auto info = parseEdid(block);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->monitorName.isEmpty());
}

TEST(Edid, RefusesDamagedOrShortBlocks)
{
    QByteArray badSum = touchMonitorEdid();
    badSum[20] = char(badSum[20] ^ 0x10);
    QByteArray badHeader = touchMonitorEdid();
    badHeader[0] = 1;
    badHeader[127] = char(uint8_t(badHeader[127]) - 1);
    const struct {
        const char* label;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"short", touchMonitorEdid().left(127)},
        {"checksum", badSum},
        {"header", badHeader},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(parseEdid(c.bytes, &error)) << c.label;
        EXPECT_FALSE(error.isEmpty()) << c.label;
    }
}

}  // namespace
