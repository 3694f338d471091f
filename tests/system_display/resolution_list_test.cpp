// Display modes made into the resolution and refresh-rate lists.

#include "App/app/services/resolution_list.h"

#include <gtest/gtest.h>

using namespace tavrix;
using namespace tavrix::system_display;

namespace {

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kChinese(QLocale::Chinese, QLocale::China);

DisplayInfo touchMonitor()
{
    DisplayInfo d;
    d.displayId = 2;
    d.width = 1920;
    d.height = 1200;
    d.vendorId = 0x1EE4;
    d.productId = 0x4140;
    return d;
}

DisplayInfo otherMonitor()
{
    DisplayInfo d = touchMonitor();
    d.vendorId = 0x10AC;
    d.productId = 0x1234;
    return d;
}

std::vector<std::pair<int64_t, int64_t>> sizes(const std::vector<ResolutionEntry>& entries)
{
    std::vector<std::pair<int64_t, int64_t>> result;
    for (const auto& e : entries)
        result.emplace_back(e.width, e.height);
    return result;
}

TEST(ResolutionList, DuplicatesByRoundedRateCollapseToTheHighestRate)
{
    const auto list = processResolutions({{1920, 1080, 60.0}, {1920, 1080, 59.94}, {1920, 1080, 30.0}}, {}, kEnglish);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], (ResolutionEntry{"1920 × 1080", 1920, 1080, 60.0, QString("1920x1080")}));

    // 59.94 first: it stays (60 is its duplicate), and it beats 30.
    const auto first = processResolutions({{1920, 1080, 59.94}, {1920, 1080, 60.0}, {1920, 1080, 30.0}}, {}, kEnglish);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_DOUBLE_EQ(first[0].refreshRate, 59.94);
}

TEST(ResolutionList, ModesOutsideTheLimitsAreDropped)
{
    const auto list = processResolutions({{1280, 800, 60},
                                          {1024, 768, 60},
                                          {800, 600, 60},
                                          {640, 480, 60},
                                          {1920, 1080, 20.0},
                                          {1920, 1080, 20.5},
                                          {1600, 900, 500},
                                          {1600, 900, 501},
                                          {799, 600, 60},
                                          {800, 599, 60},
                                          {16385, 9000, 60},
                                          {1366.7, 768.9, 60}},
                                         {}, kEnglish);
    const std::vector<std::pair<int64_t, int64_t>> expected{{1920, 1080}, {1600, 900}, {1366, 768},
                                                            {1280, 800},  {1024, 768}, {800, 600}};
    EXPECT_EQ(sizes(list), expected);
}

TEST(ResolutionList, SortedByPixelsThenWidth)
{
    const auto list =
        processResolutions({{1920, 1200, 60}, {2560, 1080, 60}, {2560, 1440, 60}, {1200, 1920, 60}}, {}, kEnglish);
    const std::vector<std::pair<int64_t, int64_t>> expected{{2560, 1440}, {2560, 1080}, {1920, 1200}, {1200, 1920}};
    EXPECT_EQ(sizes(list), expected);
}

TEST(ResolutionList, DefaultNameOnlyForTheTouchMonitorsNativeSize)
{
    struct Case {
        std::optional<DisplayInfo> display;
        int64_t width, height;
        const QLocale* locale;
        const char* expected;
    };
    const Case cases[] = {
        {touchMonitor(), 1920, 1200, &kEnglish, "1920 × 1200 (Default)"},
        {touchMonitor(), 1920, 1080, &kEnglish, "1920 × 1080"},
        {touchMonitor(), 1920, 1200, &kChinese, "1920 × 1200 (默认)"},
        {otherMonitor(), 1920, 1200, &kEnglish, "1920 × 1200"},
        {std::nullopt, 1920, 1200, &kEnglish, "1920 × 1200"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatResolutionName(c.width, c.height, c.display, *c.locale), QString::fromUtf8(c.expected));
}

TEST(ResolutionList, CurrentSizeMissingFromTheListIsInsertedFirst)
{
    DisplayInfo display = otherMonitor();
    display.width = 1366.9;
    display.height = 768;
    auto list = processResolutions({{1920, 1080, 60}, {1280, 800, 60}}, display, kEnglish);
    EXPECT_EQ(currentResolutionIndex(list, display, kEnglish), 0);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], (ResolutionEntry{"1366 × 768", 1366, 768, 60.0, std::nullopt}));

    display.width = 1280;
    display.height = 800;
    auto present = processResolutions({{1920, 1080, 60}, {1280, 800, 60}}, display, kEnglish);
    EXPECT_EQ(currentResolutionIndex(present, display, kEnglish), 1);
    EXPECT_EQ(present.size(), 2u);

    std::vector<ResolutionEntry> empty;
    EXPECT_EQ(currentResolutionIndex(empty, display, kEnglish), std::nullopt);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(currentResolutionIndex(present, std::nullopt, kEnglish), std::nullopt);
}

TEST(RefreshRates, DistinctRatesAtTheSizeAscending)
{
    const std::vector<DisplayModeValue> modes{
        {1920, 1080, 60}, {1920, 1080, 30}, {1920, 1080, 60}, {1920, 1080.7, 50}, {1280, 800, 75}};
    EXPECT_EQ(processRefreshRates(modes, 1920, 1080), (std::vector<double>{30, 50, 60}));
    EXPECT_EQ(processRefreshRates(modes, 2560, 1440), (std::vector<double>{60.0}));
}

TEST(RefreshRates, ShownRateIsTheOfferedOneNearestTheActual)
{
    struct Case {
        std::vector<double> offered;
        std::optional<double> actual;
        double expected;
    };
    const Case cases[] = {
        {{30, 60}, 59.94, 60},  {{50, 70}, 60, 50},  // a tie goes to the lower, earlier rate
        {{50, 60, 70}, 60, 60}, {{30, 60}, std::nullopt, 30}, {{}, 59.94, 60}, {{}, std::nullopt, 60},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(shownRefreshRate(c.offered, c.actual), c.expected);
}

TEST(ResolutionList, ModeMapsMustCarryNumbers)
{
    using engine::EncodableMap;
    EXPECT_EQ(modeFromPluginData(EncodableMap{{"width", 1920.0}, {"height", 1080.0}, {"refreshRate", 60.0}}).width,
              1920);
    EXPECT_EQ(modeFromPluginData(EncodableMap{{"width", int32_t(800)}, {"height", 600.0}, {"refreshRate", 60.0}}).width,
              800);
    EXPECT_THROW(modeFromPluginData(EncodableMap{{"width", "wide"}, {"height", 1080.0}, {"refreshRate", 60.0}}),
                 ConversionError);
    EXPECT_THROW(modeFromPluginData(EncodableMap{{"width", 1920.0}, {"height", 1080.0}}), ConversionError);
}

}  // namespace
