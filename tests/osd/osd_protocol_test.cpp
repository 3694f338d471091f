#include "App/osd/osd_protocol.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tavrix;
using namespace tavrix::display;

namespace {
// Copies a fixed-size report into a vector, so reports of different lengths compare against one
// expected type.
template <size_t N>
std::vector<uint8_t> bytes(const std::array<uint8_t, N>& report)
{
    return {report.begin(), report.end()};
}
}  // namespace

TEST(OsdReports, QueryAndSetReportsHaveTheExactBytes)
{
    EXPECT_EQ(bytes(osd::buildQueryReport(0x01)), (std::vector<uint8_t>{0x00, 0x6A, 0x2C, 0x01, 0x04}));
    EXPECT_EQ(bytes(osd::buildSetReport(0x01, 75)), (std::vector<uint8_t>{0x00, 0x6A, 0x2A, 0x01, 0x02, 0x4B, 0x00}));
    EXPECT_EQ(bytes(osd::buildSetReport(0x0D, 1)), (std::vector<uint8_t>{0x00, 0x6A, 0x2A, 0x0D, 0x02, 0x01, 0x00}));
    // A value above one byte shows the order: 0x1234 goes out low byte first, as 0x34 0x12.
    EXPECT_EQ(bytes(osd::buildSetReport(0x06, 0x1234)),
              (std::vector<uint8_t>{0x00, 0x6A, 0x2A, 0x06, 0x02, 0x34, 0x12}));
    EXPECT_EQ(osd::formatHex(osd::buildQueryReport(0x10)), QStringLiteral("0x00 0x6a 0x2c 0x10 0x04"));
    EXPECT_EQ(osd::formatHex({}), QString());
}

TEST(OsdReports, ResponsesNeedFourBytesAndReadOnlyBytesTwoAndThree)
{
    const std::vector<uint8_t> shortReport{0x6A, 0x2C, 0x01};
    EXPECT_FALSE(osd::parseResponse(shortReport));
    EXPECT_FALSE(osd::parseResponse({}));

    // The 0xEE filler would show up in the result if any byte other than 2 and 3 were used.
    std::vector<uint8_t> full(64, 0xEE);
    full[2] = 0x0E;
    full[3] = 0xFF;
    const auto response = osd::parseResponse(full);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->code, 0x0E);
    EXPECT_EQ(response->value, 0xFF);
}

TEST(OsdReports, OnlyTableCodesOtherThanResetAreReported)
{
    EXPECT_FALSE(osd::isReportedSetting(0x00));
    EXPECT_TRUE(osd::isReportedSetting(0x01));
    EXPECT_TRUE(osd::isReportedSetting(0x0C));
    // 0x0D is refused although codes on both sides of it are accepted, so a plain range check
    // would not do.
    EXPECT_FALSE(osd::isReportedSetting(0x0D));
    EXPECT_TRUE(osd::isReportedSetting(0x10));
    EXPECT_FALSE(osd::isReportedSetting(0x11));
    EXPECT_EQ(osd::settingForField(QStringLiteral("blueLightFilter"))->code, osd::Code::blueLightFilter);
    EXPECT_EQ(osd::settingForField(QString()), nullptr);
    EXPECT_EQ(osd::settingForField(QStringLiteral("gravitySensor")), nullptr);
}

struct IntCase {
    int in;
    int out;
};

TEST(OsdConversions, BlueLightStepsBothWays)
{
    // One device step is 25 UI units, rounded to the nearest: 12 / 25 = 0.48 gives 0, 13 / 25 =
    // 0.52 gives 1. Results outside 0 to 4 are clamped, so 250 gives 4.
    for (auto [ui, device] : {IntCase{-10, 0},
                              {0, 0},
                              {12, 0},
                              {13, 1},
                              {37, 1},
                              {38, 2},
                              {62, 2},
                              {63, 3},
                              {87, 3},
                              {88, 4},
                              {100, 4},
                              {250, 4}})
        EXPECT_EQ(osd::blueLightToDevice(ui), device) << ui;
    // A device byte above 4 is treated as 4, hence 9 and 255 both read as 100.
    for (auto [device, ui] : {IntCase{0, 0}, {1, 25}, {3, 75}, {4, 100}, {9, 100}, {255, 100}})
        EXPECT_EQ(osd::blueLightFromDevice(device), ui) << device;
}

TEST(OsdConversions, GainsScaleToAByteAndBackToWholeNumbers)
{
    struct GainCase {
        double ui;
        int device;
    };
    // 50.0 * 255 / 100 = 127.5 rounds up to 128, and 33.3 gives 84.9, so 85. NaN must map to 0,
    // since converting it straight to an integer is undefined behaviour in C++.
    for (auto [ui, device] :
         {GainCase{50.0, 128}, {100.0, 255}, {0.0, 0}, {-3.0, 0}, {120.0, 255}, {33.3, 85}, {std::nan(""), 0}})
        EXPECT_EQ(osd::gainToDevice(ui), device) << ui;
    EXPECT_DOUBLE_EQ(osd::gainFromDevice(128), 50.0);
    EXPECT_DOUBLE_EQ(osd::gainFromDevice(255), 100.0);
    // 1 / 255 is 0.39 percent and rounds to 0; 2 / 255 is 0.78 and rounds to 1. A round trip can
    // therefore lose the fraction: 33.3 goes out as 85 and comes back as 33.
    EXPECT_DOUBLE_EQ(osd::gainFromDevice(1), 0.0);
    EXPECT_DOUBLE_EQ(osd::gainFromDevice(2), 1.0);
}

TEST(OsdConversions, ClampedLevelsAndTheVolumeQuirk)
{
    EXPECT_EQ(osd::percentToDevice(-5), 0);
    EXPECT_EQ(osd::percentToDevice(130), 100);
    EXPECT_EQ(osd::percentFromDevice(200), 100);
    EXPECT_EQ(osd::sharpnessToDevice(7), 4);
    EXPECT_EQ(osd::sharpnessFromDevice(9), 4);
    // A volume above 100 reads as 50 instead of being clamped to 100 the way percentFromDevice
    // does it; 100 itself is still taken as is.
    EXPECT_EQ(osd::volumeFromDevice(150), 50);
    EXPECT_EQ(osd::volumeFromDevice(101), 50);
    EXPECT_EQ(osd::volumeFromDevice(100), 100);
    EXPECT_EQ(osd::volumeFromDevice(0), 0);
}

TEST(OsdConversions, EnumerationWireValues)
{
    EXPECT_EQ(osd::toWire(ColorMode::srgb), 4);
    EXPECT_EQ(osd::toWire(ColorMode::warm), 2);
    EXPECT_EQ(osd::toWire(ColorMode::cool), 1);
    EXPECT_EQ(osd::toWire(ColorMode::custom), 5);
    EXPECT_EQ(osd::fromWire<ColorMode>(5), ColorMode::custom);
    // The wire values 1, 2, 4 and 5 leave a gap at 3, so a number inside the range can still be
    // unknown and yields nullopt.
    EXPECT_EQ(osd::fromWire<ColorMode>(3), std::nullopt);
    EXPECT_EQ(osd::fromWire<ColorMode>(0), std::nullopt);
    EXPECT_EQ(osd::wireFallback<ColorMode>(), ColorMode::cool);

    // For SceneMode the wire value equals the member index, so reordering its members would change
    // what is sent.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(osd::toWire(static_cast<SceneMode>(i)), i);
        EXPECT_EQ(osd::fromWire<SceneMode>(i), static_cast<SceneMode>(i));
    }
    EXPECT_EQ(osd::fromWire<SceneMode>(6), std::nullopt);
    EXPECT_EQ(osd::wireFallback<SceneMode>(), SceneMode::standard);

    // Off is 0 on the wire, whereas index 0 of HDRMode is auto_; casting between the two would
    // swap modes.
    EXPECT_EQ(osd::toWire(HDRMode::off), 0);
    EXPECT_EQ(osd::toWire(HDRMode::auto_), 1);
    EXPECT_EQ(osd::toWire(HDRMode::hdr2084), 2);
    EXPECT_EQ(osd::fromWire<HDRMode>(0), HDRMode::off);
    EXPECT_EQ(osd::wireFallback<HDRMode>(), HDRMode::auto_);

    EXPECT_EQ(osd::toWire(DCRMode::on), 1);
    EXPECT_EQ(osd::toWire(DCRMode::off), 0);
    // The intended pattern for a byte read from the device: fromWire reports an unknown value as
    // nullopt and wireFallback supplies the replacement.
    EXPECT_EQ(osd::fromWire<DCRMode>(7).value_or(osd::wireFallback<DCRMode>()), DCRMode::off);

    EXPECT_EQ(osd::toWire(AspectRatioType::sixteenNine), 2);
    EXPECT_EQ(osd::fromWire<AspectRatioType>(3), std::nullopt);
    EXPECT_EQ(osd::wireFallback<AspectRatioType>(), AspectRatioType::widescreen);

    EXPECT_EQ(osd::muteToWire(true), 1);
    EXPECT_TRUE(osd::muteFromWire(1));
    // Just the value 1 counts as muted, not every non-zero byte.
    EXPECT_FALSE(osd::muteFromWire(2));
}

TEST(OsdEnumNames, TextFormsIndexesAndNames)
{
    EXPECT_EQ(enumText(SceneMode::lowLatency), QStringLiteral("SceneMode.lowLatency"));
    // The underscore exists because auto is a C++ keyword; the text form drops it, and looking the
    // member up by "auto_" fails.
    EXPECT_EQ(enumText(HDRMode::auto_), QStringLiteral("HDRMode.auto"));
    EXPECT_EQ(fromMemberName<HDRMode>(QStringLiteral("auto")), HDRMode::auto_);
    EXPECT_EQ(fromMemberName<HDRMode>(QStringLiteral("auto_")), std::nullopt);
    EXPECT_EQ(fromMemberName<AspectRatioType>(QStringLiteral("fourThree")), AspectRatioType::fourThree);
    EXPECT_EQ(fromIndex<SceneMode>(5), SceneMode::pcm);
    // Six members make 0 to 5 the valid indexes; both neighbours return nullopt instead of an
    // invalid enumerator.
    EXPECT_EQ(fromIndex<SceneMode>(6), std::nullopt);
    EXPECT_EQ(fromIndex<SceneMode>(-1), std::nullopt);
    EXPECT_EQ(memberCount<ColorMode>(), 4);
}
