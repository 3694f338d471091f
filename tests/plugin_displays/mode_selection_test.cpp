// Mode quality scores and the choice of the best mode for a size.

#include "input_relay/display/mode_selection.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tavrix;
using input_relay::evaluateModeQuality;
using input_relay::NativeResolution;
using input_relay::selectBestDisplayMode;
using platform::DisplayMode;

namespace {

DisplayMode mode(uint64_t id, int64_t w, int64_t h, int64_t pw, int64_t ph, double hz)
{
    return DisplayMode{id, w, h, pw, ph, hz, true};
}

TEST(ModeQuality, ScoreAndDescriptionTable)
{
    const NativeResolution native{1920, 1200};
    const DisplayMode nativeHiDPI = mode(1, 1920, 1200, 3840, 2400, 30);
    const DisplayMode nativePlain = mode(2, 1920, 1200, 1920, 1200, 30);
    const DisplayMode scaledHiDPI = mode(3, 1440, 900, 2880, 1800, 30);
    const DisplayMode scaledPlain = mode(4, 1440, 900, 1440, 900, 30);
    const struct {
        DisplayMode mode;
        bool retina;
        bool preferHiDPI;
        int score;
        QString description;
    } cases[] = {
        {nativeHiDPI, false, true, 100, "完美 (原生HiDPI)"},
        {nativeHiDPI, false, false, 100, "完美 (原生HiDPI)"},
        {nativeHiDPI, true, false, 110, "完美 (原生HiDPI) [Retina优化]"},
        {nativePlain, true, true, 90, "优秀 (原生分辨率)"},
        {nativePlain, false, false, 90, "优秀 (原生分辨率)"},
        {scaledHiDPI, true, true, 90, "良好 (HiDPI模式) [Retina优化]"},
        {scaledHiDPI, true, false, 80, "良好 (HiDPI模式) [Retina优化]"},
        {scaledHiDPI, false, true, 80, "良好 (HiDPI模式)"},
        {scaledHiDPI, false, false, 70, "良好 (HiDPI模式)"},
        {scaledPlain, true, true, 60, "一般 (标准模式)"},
        {scaledPlain, false, false, 60, "一般 (标准模式)"},
    };
    for (const auto& c : cases) {
        const auto quality = evaluateModeQuality(c.mode, c.mode.width, c.mode.height, native, c.retina, c.preferHiDPI);
        EXPECT_EQ(quality.score, c.score) << c.mode.modeId << " retina " << c.retina << " prefer " << c.preferHiDPI;
        EXPECT_EQ(quality.description, c.description) << c.mode.modeId;
    }
}

TEST(ModeQuality, SixtyHertzAndAboveAddFiveAtTheEdge)
{
    const NativeResolution native{1920, 1200};
    const struct {
        double hz;
        int score;
    } cases[] = {{59.99, 100}, {60.0, 105}, {144.0, 105}, {0.0, 100}};
    for (const auto& c : cases) {
        const auto quality =
            evaluateModeQuality(mode(1, 1920, 1200, 3840, 2400, c.hz), 1920, 1200, native, false, true);
        EXPECT_EQ(quality.score, c.score) << c.hz;
    }
    const auto best = evaluateModeQuality(mode(1, 1920, 1200, 3840, 2400, 60), 1920, 1200, native, true, true);
    EXPECT_EQ(best.score, 115);
    EXPECT_EQ(best.description, "完美 (原生HiDPI) [Retina优化] [高刷新率]");
}

TEST(ModeQuality, OtherSizeScoresZero)
{
    const auto quality = evaluateModeQuality(mode(1, 1920, 1080, 1920, 1080, 60), 1920, 1200, {1920, 1080}, true, true);
    EXPECT_EQ(quality.score, 0);
    EXPECT_EQ(quality.description, "不匹配目标分辨率");
}

TEST(ModeSelection, EqualScoresKeepTheSystemOrder)
{
    const std::vector<DisplayMode> modes = {mode(1, 1280, 800, 1280, 800, 60), mode(2, 1920, 1200, 1920, 1200, 75),
                                            mode(3, 1920, 1200, 1920, 1200, 60)};
    const auto choice = selectBestDisplayMode(modes, 1920, 1200, std::nullopt, {1920, 1200}, false, true);
    ASSERT_TRUE(choice.mode);
    EXPECT_EQ(choice.mode->modeId, 2u);
    EXPECT_EQ(choice.description, "优秀 (原生分辨率) [高刷新率]");
}

TEST(ModeSelection, HighestScoreFirstUnlessARateWithinOneHertzIsAsked)
{
    const std::vector<DisplayMode> modes = {
        mode(1, 1440, 900, 1440, 900, 60),   // 60 + 5
        mode(2, 1440, 900, 2880, 1800, 50),  // HiDPI on a non-Retina display, preferred: 80
        mode(3, 1440, 900, 2880, 1800, 60),  // 85
    };
    const NativeResolution native{2880, 1800};
    const struct {
        std::optional<double> hz;
        uint64_t expected;
    } cases[] = {
        {std::nullopt, 3}, {60.0, 3}, {50.0, 2},  // lower score, but the rate matches
        {50.99, 2},                               // less than 1 Hz away
        {51.0, 3},                                // exactly 1 Hz is not within: first sorted candidate
        {30.0, 3},                                // nothing within: first sorted candidate
    };
    for (const auto& c : cases) {
        const auto choice = selectBestDisplayMode(modes, 1440, 900, c.hz, native, false, true);
        ASSERT_TRUE(choice.mode);
        EXPECT_EQ(choice.mode->modeId, c.expected) << (c.hz ? *c.hz : -1);
    }
}

TEST(ModeSelection, NoModeOfTheSize)
{
    const auto choice =
        selectBestDisplayMode({mode(1, 800, 600, 800, 600, 60)}, 1920, 1200, 60.0, {800, 600}, false, true);
    EXPECT_FALSE(choice.mode);
    EXPECT_EQ(choice.description, "无匹配模式");
    EXPECT_FALSE(selectBestDisplayMode({}, 1920, 1200, std::nullopt, {0, 0}, false, true).mode);
}

TEST(RefreshRateMatch, StrictlyLessThanOneHertz)
{
    EXPECT_TRUE(input_relay::refreshRateMatches(60.0, 59.94));
    EXPECT_TRUE(input_relay::refreshRateMatches(60.0, std::nullopt));
    EXPECT_FALSE(input_relay::refreshRateMatches(60.0, 61.0));
    EXPECT_FALSE(input_relay::refreshRateMatches(60.0, 59.0));
    EXPECT_FALSE(input_relay::refreshRateMatches(60.0, std::numeric_limits<double>::quiet_NaN()));
}

}  // namespace
