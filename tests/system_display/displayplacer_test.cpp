// displayplacer's listing and its screen configurations on the simulated
// desktop: the listing is what the application parses, and applying a
// configuration changes mode, rotation and origin or reports what it could
// not find without changing anything.

#include "App/display_tool/display_placer_text.h"
#include "input_relay/platform/sim/sim_display_system.h"
#include "tools/displayplacer/screen_apply.h"
#include "tools/displayplacer/screen_config.h"
#include "tools/displayplacer/screen_listing.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace tavrix;
using namespace tavrix::displayplacer;
using tavrix::platform::sim::SimDisplaySystem;

namespace {

ScreenConfig parsed(const QString& argument)
{
    auto result = parseScreenConfig(argument);
    if (const QString* error = std::get_if<QString>(&result))
        ADD_FAILURE() << error->toStdString();
    return std::get_if<ScreenConfig>(&result) ? std::get<ScreenConfig>(result) : ScreenConfig{};
}

class DisplayPlacer : public ::testing::Test {
protected:
    std::unique_ptr<SimDisplaySystem> displays = SimDisplaySystem::defaultLayout();

    QString listing() { return listScreens(*displays).value_or(QString()); }
    ApplyResult apply(std::initializer_list<const char*> arguments)
    {
        std::vector<ScreenConfig> configs;
        for (const char* a : arguments)
            configs.push_back(parsed(QString::fromUtf8(a)));
        return applyScreenConfigs(*displays, configs);
    }
};

TEST_F(DisplayPlacer, ListingBlocksReadBackThroughTheApplicationsParser)
{
    const QString text = listing();
    const auto main = display_tool::parseDisplayPlacerOutput(text, 1);
    ASSERT_TRUE(main);
    EXPECT_EQ(main->persistentId, "0610A035-00000000");
    EXPECT_EQ(main->resolution, "1440x900");
    EXPECT_EQ(main->scaling, "on");
    EXPECT_EQ(main->origin, "(0,0)");
    EXPECT_TRUE(text.contains("Origin: (0,0) - main display\n"));

    const auto touch = display_tool::parseDisplayPlacerOutput(text, 2);
    ASSERT_TRUE(touch);
    EXPECT_EQ(touch->persistentId, "1EE44140-00000001");
    EXPECT_EQ(touch->serialId, "s1");
    EXPECT_EQ(touch->resolution, "1920x1200");
    EXPECT_EQ(touch->hertz, 60);
    EXPECT_EQ(touch->colorDepth, 8);
    EXPECT_EQ(touch->scaling, "off");
    EXPECT_EQ(touch->origin, "(1440,0)");
    EXPECT_EQ(touch->rotation, 0);
    EXPECT_EQ(touch->enabled, true);
    EXPECT_TRUE(
        text.contains("Resolutions for rotation 0:\n  mode 0: res:1920x1200 hz:60 color_depth:8 <-- current mode\n"));
    EXPECT_TRUE(text.contains("  mode 7: res:960x600 hz:60 color_depth:8 scaling:on\n"));
    EXPECT_EQ(display_tool::resolutionScalingInListing(text, 2, 960, 600), true);
    EXPECT_EQ(display_tool::resolutionScalingInListing(text, 2, 1920, 1080), false);
}

TEST_F(DisplayPlacer, TheRestoreCommandAtTheTopAppliesAsANoChange)
{
    const QString text = listing();
    const QString restore = text.section('\n', 2, 2);
    ASSERT_TRUE(restore.startsWith("displayplacer \"id:")) << restore.toStdString();
    std::vector<ScreenConfig> configs;
    for (const QString& part : restore.mid(QString("displayplacer ").size()).split("\" \""))
        configs.push_back(parsed(QString(part).remove('"')));
    ASSERT_EQ(configs.size(), 2u);
    EXPECT_EQ(applyScreenConfigs(*displays, configs).exitCode, ApplyResult::kApplied);
    EXPECT_EQ(listing(), text);
}

TEST_F(DisplayPlacer, ResolutionRotationAndOriginAreApplied)
{
    const ApplyResult result = apply(
        {"id:1EE44140-00000001 res:1920x1080 hz:30 color_depth:8 enabled:true scaling:off origin:(0,900) degree:90"});
    EXPECT_EQ(result.exitCode, ApplyResult::kApplied) << result.error.toStdString();
    const auto touch = display_tool::parseDisplayPlacerOutput(listing(), 2);
    ASSERT_TRUE(touch);
    EXPECT_EQ(touch->resolution, "1920x1080");
    EXPECT_EQ(touch->hertz, 30);
    EXPECT_EQ(touch->rotation, 90);
    EXPECT_EQ(touch->origin, "(0,900)");
    EXPECT_EQ(displays->bounds(2).width, 1080) << "turned a quarter";
}

TEST_F(DisplayPlacer, TheContextualIdAddressesAScreenToo)
{
    EXPECT_EQ(apply({"id:2 degree:180"}).exitCode, ApplyResult::kApplied);
    EXPECT_EQ(displays->rotation(2), 180);
}

TEST_F(DisplayPlacer, WhatCannotBeFoundChangesNothing)
{
    struct Case {
        const char* argument;
        const char* error;
    };
    const Case cases[] = {
        {"id:NOPE res:1920x1080", "Screen ID NOPE could not find"},
        {"id:2 res:1919x1080", "could not find res:1919x1080"},
        {"id:2 res:1920x1080 hz:75", "could not find res:1920x1080 hz:75"},
        {"id:2 color_depth:10", "could not find color_depth:10"},
        {"id:2 degree:45", "could not find degree:45"},
    };
    const QString before = listing();
    for (const Case& c : cases) {
        // The first screen is valid: still nothing may change.
        const ApplyResult result = apply({"id:1 res:1280x800 hz:60 scaling:on", c.argument});
        EXPECT_EQ(result.exitCode, ApplyResult::kNotFound) << c.argument;
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.error))) << result.error.toStdString();
    }
    EXPECT_EQ(listing(), before);
}

TEST_F(DisplayPlacer, RefusedChangesExitWithTheirOwnCode)
{
    displays->faults().setRotationError = platform::DisplayError::CannotComplete;
    const ApplyResult result = apply({"id:2 degree:90"});
    EXPECT_EQ(result.exitCode, ApplyResult::kRefused);
    EXPECT_TRUE(result.error.contains("could not apply degree:90")) << result.error.toStdString();
}

TEST(ScreenConfigArgument, MalformedFieldsAreRejected)
{
    for (const char* bad : {"res:1920x1080", "id:", "id:2 res:1920*1080", "id:2 hz:sixty", "id:2 scaling:maybe",
                            "id:2 origin:(1,2", "id:2 colour:8", "id:2 enabled:yes", "id:2 nonsense"}) {
        const auto result = parseScreenConfig(QString::fromUtf8(bad));
        EXPECT_TRUE(std::holds_alternative<QString>(result)) << bad;
    }
    const ScreenConfig c =
        parsed("id:ABC res:800x600 hz:60 color_depth:8 enabled:true scaling:on origin:(-1920,0) degree:270");
    EXPECT_EQ(c.id, "ABC");
    EXPECT_EQ(c.resolution, std::make_pair(800, 600));
    EXPECT_EQ(c.origin, std::make_pair(-1920, 0));
    EXPECT_EQ(c.degree, 270);
    EXPECT_EQ(c.scaling, true);
}

}  // namespace
