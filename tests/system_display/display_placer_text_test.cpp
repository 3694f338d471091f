// The display tool's listing read into one display's configuration, the
// scaling offer found in its mode lines, and the two commands built from it.

#include "App/display_tool/display_placer_text.h"

#include <gtest/gtest.h>

using namespace tavrix::display_tool;

namespace {

// Three blocks, for displays 1, 3 and 12, each with a trap. The command line on top holds res and
// scaling text but belongs to no block; block 3 has padding, " - " suffixes and no Hertz line;
// block 12 has a Hertz that is not a number and lacks most other fields. The same 1920x1080 mode
// appears in each block, with scaling:on in blocks 1 and 12 but not in block 3.
const QString kListing = QStringLiteral("Execute the command below to set your screens to the current arrangement:\n"
                                        "displayplacer \"id:AAA res:1920x1080 hz:60 scaling:on\"\n"
                                        "\n"
                                        "Persistent screen id: MAIN-1\n"
                                        "Contextual screen id: 1\n"
                                        "Resolution: 1440x900\n"
                                        "Hertz: 60\n"
                                        "Color Depth: 8\n"
                                        "Scaling: on\n"
                                        "Origin: (0,0) - main display\n"
                                        "Rotation: 0\n"
                                        "Enabled: true\n"
                                        "Resolutions for rotation 0:\n"
                                        "  mode 0: res:1920x1080 hz:60 color_depth:8 scaling:on\n"
                                        "\n"
                                        "  Persistent screen id: ABC - DEF  \n"
                                        "Contextual screen id: 3\n"
                                        "Serial screen id: s7\n"
                                        "Type: 15 inch external screen\n"
                                        "Resolution: 1920x1200\n"
                                        "Color Depth: 8\n"
                                        "Scaling: off\n"
                                        "Origin: (1920,0) - main display\n"
                                        "Rotation: 90 - rotate\n"
                                        "Enabled: true\n"
                                        "Resolutions for rotation 90:\n"
                                        "  mode 0: res:1920x1200 hz:60 color_depth:8 <-- current mode\n"
                                        "  mode 1: res:1920x1080 hz:60 color_depth:8\n"
                                        "  mode 2: res:1280x800 hz:60 color_depth:8 scaling:on\n"
                                        "\n"
                                        "Persistent screen id: LAST\n"
                                        "Contextual screen id: 12\n"
                                        "Hertz: sixty\n"
                                        "Resolutions for rotation 0:\n"
                                        "  mode 0: res:1920x1080 hz:60 color_depth:8 scaling:on\n");

TEST(DisplayPlacerListing, TheTargetBlockIsReadWithItsValuesCleaned)
{
    const auto config = parseDisplayPlacerOutput(kListing, 3);
    ASSERT_TRUE(config);
    // The value is trimmed and cut at " - ", so "  ABC - DEF  " becomes ABC. The same cut turns
    // "(1920,0) - main display" into the bare origin and "90 - rotate" into a number.
    EXPECT_EQ(config->persistentId, "ABC");
    EXPECT_EQ(config->contextualId, 3);
    EXPECT_EQ(config->serialId, "s7");
    EXPECT_EQ(config->resolution, "1920x1200");
    // Neither the Hertz of 60 in block 1 nor the hz:60 inside this block's own mode lines may fill
    // the gap.
    EXPECT_FALSE(config->hertz) << "no hertz line";
    EXPECT_EQ(config->colorDepth, 8);
    EXPECT_EQ(config->scaling, "off");
    EXPECT_EQ(config->origin, "(1920,0)");
    EXPECT_EQ(config->rotation, 90);
    EXPECT_EQ(config->enabled, true);
}

TEST(DisplayPlacerListing, FirstAndLastBlocksAndMissingDisplays)
{
    const auto first = parseDisplayPlacerOutput(kListing, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->persistentId, "MAIN-1") << "a single dash is not the cleaned separator";
    EXPECT_EQ(first->origin, "(0,0)");
    const auto last = parseDisplayPlacerOutput(kListing, 12);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->persistentId, "LAST");
    EXPECT_FALSE(last->hertz) << "text that is not a number";
    // Contextual ids are compared whole: display 2 is not found although "12" ends in that digit.
    EXPECT_FALSE(parseDisplayPlacerOutput(kListing, 2));
    EXPECT_FALSE(parseDisplayPlacerOutput(QString(), 1));
    EXPECT_FALSE(parseDisplayPlacerOutput(QStringLiteral("Contextual screen id: 1\n"), 1)) << "no block opened";
}

TEST(DisplayPlacerListing, OriginWithoutParenthesesIsKeptWhole)
{
    const auto config = parseDisplayPlacerOutput(
        QStringLiteral("Persistent screen id: X\nContextual screen id: 4\nOrigin: 10,20\nEnabled: yes\n"), 4);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->origin, "10,20");
    // An Enabled line with a word other than true, here "yes", reads as false, which differs from
    // a field left unset because its line is missing.
    EXPECT_EQ(config->enabled, false);
}

TEST(DisplayPlacerListing, ScalingOfferOfTheTargetDisplayOnly)
{
    struct Case {
        int64_t display;
        int64_t width, height;
        std::optional<bool> expected;
    };
    // Three outcomes are kept apart: true for a mode line with scaling:on, false for one without
    // it, and empty when the display does not list the size. The 1920x1080 row of display 3 would
    // come out true if the search ran past its block into that of display 12, and the 1920x1200
    // row of display 1 would find a mode if it ran on into block 3.
    const Case cases[] = {
        {3, 1280, 800, true},                                          // its mode line says scaling:on
        {3, 1920, 1080, false},                                        // listed without scaling
        {3, 2560, 1440, std::nullopt},                                 // not offered at all
        {1, 1920, 1080, true},         {1, 1920, 1200, std::nullopt},  // only in display 3's block
        {12, 1920, 1080, true},        {9, 1920, 1080, std::nullopt},  // no such display
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolutionScalingInListing(kListing, c.display, c.width, c.height), c.expected)
            << c.display << " " << c.width << "x" << c.height;
}

TEST(DisplayPlacerCommands, ResolutionCommandRoundsTheRateAndFillsDefaults)
{
    // One configuration with the optional fields that the command takes over, and one with just an
    // id, to show the defaults. Resolution, rate and scaling stay unset in both, since the call
    // passes them as arguments.
    DisplayPlacerConfig full;
    full.persistentId = "ABCD";
    full.colorDepth = 10;
    full.enabled = false;
    full.origin = "(1920,0)";
    full.rotation = 90;
    DisplayPlacerConfig bare;
    bare.persistentId = "ABCD";
    struct Case {
        const DisplayPlacerConfig* config;
        bool scaling;
        double rate;
        const char* expected;
    };
    // The rate is rounded to a whole number: 59.94 gives 60, 29.97 gives 30, and the half in 74.5
    // goes up to 75. Missing fields become color_depth 8, enabled true, origin (0,0) and degree 0,
    // while the full configuration shows that its own values win over these.
    const Case cases[] = {
        {&bare, true, 60.0, "id:ABCD res:1920x1080 hz:60 color_depth:8 enabled:true scaling:on origin:(0,0) degree:0"},
        {&bare, false, 59.94,
         "id:ABCD res:1920x1080 hz:60 color_depth:8 enabled:true scaling:off origin:(0,0) degree:0"},
        {&bare, true, 29.97, "id:ABCD res:1920x1080 hz:30 color_depth:8 enabled:true scaling:on origin:(0,0) degree:0"},
        {&bare, true, 74.5, "id:ABCD res:1920x1080 hz:75 color_depth:8 enabled:true scaling:on origin:(0,0) degree:0"},
        {&full, false, 50.0,
         "id:ABCD res:1920x1080 hz:50 color_depth:10 enabled:false scaling:off origin:(1920,0) degree:90"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(buildResolutionCommand(*c.config, 1920, 1080, c.scaling, c.rate), QString::fromUtf8(c.expected));
}

TEST(DisplayPlacerCommands, RotationCommandKeepsCurrentValuesAndDefaultsTheMissingOnes)
{
    const auto listed = parseDisplayPlacerOutput(kListing, 3);
    ASSERT_TRUE(listed);
    // The new angle replaces the listed 90, and the rest comes from block 3, including its
    // 1920x1200 and scaling off. Only the rate is missing there, so it falls back to 60.
    EXPECT_EQ(buildRotationCommand(*listed, 180),
              "id:ABC res:1920x1200 hz:60 color_depth:8 enabled:true scaling:off origin:(1920,0) degree:180");
    const auto nonNumeric = parseDisplayPlacerOutput(kListing, 12);
    ASSERT_TRUE(nonNumeric);
    // Block 12 has no Resolution, Scaling or Origin line, and its Hertz did not parse, so the
    // command is almost wholly defaults: 1920x1080, 60 Hz, scaling on, origin (0,0). The mode line
    // below it is not used as a source for them.
    EXPECT_EQ(buildRotationCommand(*nonNumeric, 270),
              "id:LAST res:1920x1080 hz:60 color_depth:8 enabled:true scaling:on origin:(0,0) degree:270");
}

}  // namespace
