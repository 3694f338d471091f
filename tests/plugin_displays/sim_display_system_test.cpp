// The simulated displays: fixture loading and refusal, the callbacks a mode
// or arrangement change produces.

#include "input_relay/platform/display_backends.h"
#include "input_relay/platform/sim/sim_display_system.h"

#include <QTemporaryFile>

#include <gtest/gtest.h>

using namespace tavrix::platform;
using tavrix::platform::sim::SimDisplaySystem;

namespace {

TEST(SimFixture, BuiltInLayoutHasTheTouchMonitorWithRealisticModes)
{
    auto system = SimDisplaySystem::defaultLayout();
    ASSERT_TRUE(system);
    EXPECT_EQ(system->activeDisplays(32), (std::vector<DisplayId>{1, 2}));
    EXPECT_EQ(system->mainDisplay(), 1u);
    EXPECT_EQ(system->vendorNumber(2), 7908u);
    EXPECT_EQ(system->modelNumber(2), 16704u);
    EXPECT_EQ(system->pixelsWide(2), 1920);
    EXPECT_EQ(system->pixelsHigh(2), 1200);
    const auto modes = system->allModes(2);
    ASSERT_TRUE(modes);
    const auto has = [&](double hz, bool hidpi) {
        return std::any_of(modes->begin(), modes->end(),
                           [&](const DisplayMode& m) { return m.refreshRate == hz && m.isHiDPI() == hidpi; });
    };
    EXPECT_TRUE(has(60.0, false));
    EXPECT_TRUE(has(59.94, false));
    EXPECT_TRUE(has(60.0, true));
    EXPECT_EQ(system->activeDisplays(1), (std::vector<DisplayId>{1}));
}

TEST(SimFixture, FromAFileAndRefusedWhenUnusable)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(R"({"displays": [{"id": 8, "modes": [{"width": 640, "height": 480}]}]})");
    file.flush();
    auto system = createSimDisplaySystem(file.fileName());
    ASSERT_TRUE(system);
    EXPECT_EQ(system->mainDisplay(), 8u);  // the first when none is marked
    EXPECT_EQ(createSimDisplaySystem("/nonexistent/fixture.json"), nullptr);

    const char* broken[] = {
        "",
        "[1, 2]",
        R"({"displays": 3})",
        R"({"displays": [{"modes": []}]})",                                     // no id
        R"({"displays": [{"id": 1}, {"id": 1}]})",                              // twice
        R"({"displays": [{"id": 1, "main": true}, {"id": 2, "main": true}]})",  // two mains
        R"({"displays": [{"id": -4}]})",
        R"({"displays": [{"id": 1, "modes": [{"width": 0, "height": 10}]}]})",
        R"({"displays": [{"id": 1, "modes": [{"width": 10}]}]})",
        R"({"displays": [{"id": 1, "currentMode": 3, "modes": [{"width": 1, "height": 1}]}]})",
        R"({"displays": [{"id": 1, "origin": [1]}]})",
        R"({"displays": [{"id": 1, "name": 5}]})",
        R"({"displays": [{"id": 1, "vendor": "x"}]})",
    };
    for (const char* json : broken) {
        QString error;
        EXPECT_EQ(SimDisplaySystem::fromJson(json, &error), nullptr) << json;
        EXPECT_FALSE(error.isEmpty()) << json;
    }
}

TEST(SimReads, AnUnknownIdReadsAsZeroOrEmptyEverywhere)
{
    auto system = SimDisplaySystem::defaultLayout();
    ASSERT_TRUE(system);
    const DisplayId unknown = 77;
    EXPECT_EQ(system->bounds(unknown), DisplayBounds{});
    EXPECT_EQ(system->pixelsWide(unknown), 0);
    EXPECT_EQ(system->pixelsHigh(unknown), 0);
    EXPECT_EQ(system->vendorNumber(unknown), 0u);
    EXPECT_EQ(system->modelNumber(unknown), 0u);
    EXPECT_EQ(system->serialNumber(unknown), 0u);
    EXPECT_EQ(system->rotation(unknown), 0.0);
    EXPECT_FALSE(system->screen(unknown));
    EXPECT_FALSE(system->allModes(unknown));
    EXPECT_FALSE(system->currentMode(unknown));
}

TEST(SimReads, EachReadGivesItsOwnFieldOfTheDisplay)
{
    auto system = SimDisplaySystem::fromJson(R"({"displays": [
        {"id": 1, "modes": [{"width": 800, "height": 600}]},
        {"id": 5, "origin": [800, 0], "vendor": 11, "model": 22, "serial": 33, "rotation": 90,
         "name": "Side", "backingScaleFactor": 2, "currentMode": 1,
         "modes": [{"width": 640, "height": 480},
                   {"width": 1000, "height": 500, "pixelWidth": 2000, "pixelHeight": 1000}]},
        {"id": 6, "origin": [-100, 0], "screen": false, "modeList": false, "currentMode": -1,
         "modes": [{"width": 100, "height": 100}]}]})");
    ASSERT_TRUE(system);
    EXPECT_EQ(system->bounds(5), (DisplayBounds{800, 0, 500, 1000}));  // turned a quarter
    EXPECT_EQ(system->pixelsWide(5), 1000);
    EXPECT_EQ(system->pixelsHigh(5), 2000);
    EXPECT_EQ(system->vendorNumber(5), 11u);
    EXPECT_EQ(system->modelNumber(5), 22u);
    EXPECT_EQ(system->serialNumber(5), 33u);
    EXPECT_EQ(system->rotation(5), 90.0);
    const auto screen = system->screen(5);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->name, QStringLiteral("Side"));
    EXPECT_EQ(screen->backingScaleFactor, 2.0);
    const auto modes = system->allModes(5);
    ASSERT_TRUE(modes);
    ASSERT_EQ(modes->size(), 2u);
    EXPECT_EQ(system->currentMode(5), modes->at(1));

    // Known, but without a screen, a mode list or a current mode.
    EXPECT_FALSE(system->screen(6));
    EXPECT_FALSE(system->allModes(6));
    EXPECT_FALSE(system->currentMode(6));
    EXPECT_EQ(system->bounds(6), (DisplayBounds{-100, 0, 0, 0}));
    EXPECT_EQ(system->pixelsWide(6), 0);
}

TEST(SimChanges, ModeAndArrangementChangesCallEveryRegistrationBeginFirst)
{
    auto system = SimDisplaySystem::defaultLayout();
    std::vector<std::pair<DisplayId, uint32_t>> calls;
    ReconfigurationToken first = 0, second = 0;
    ASSERT_EQ(system->registerReconfigurationCallback(
                  [&](DisplayId d, uint32_t f) {
                      calls.push_back({d, f});
                  },
                  &first),
              DisplayError::NoError);
    ASSERT_EQ(system->registerReconfigurationCallback(
                  [&](DisplayId d, uint32_t f) {
                      calls.push_back({d, f});
                  },
                  &second),
              DisplayError::NoError);
    system->removeReconfigurationCallback(second);

    ASSERT_EQ(system->setMode(2, system->allModes(2)->at(3)), DisplayError::NoError);
    EXPECT_EQ(
        calls,
        (std::vector<std::pair<DisplayId, uint32_t>>{
            {2, DisplayChange::BeginConfiguration}, {2, DisplayChange::SetMode | DisplayChange::DesktopShapeChanged}}));
    EXPECT_EQ(system->bounds(2).height, 1080);

    calls.clear();
    auto config = system->beginConfiguration();
    ASSERT_TRUE(config.configuration);
    ASSERT_EQ(config.configuration->configureOrigin(2, 0, 0), DisplayError::NoError);
    EXPECT_TRUE(calls.empty()) << "nothing changes before the configuration completes";
    ASSERT_EQ(config.configuration->complete(true), DisplayError::NoError);
    EXPECT_EQ(system->mainDisplay(), 2u);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].second, DisplayChange::BeginConfiguration);
    EXPECT_EQ(calls[1].second, DisplayChange::BeginConfiguration);
    for (size_t i = 2; i < 4; ++i)
        EXPECT_EQ(calls[i].second, DisplayChange::Moved | DisplayChange::SetMain | DisplayChange::DesktopShapeChanged);

    // A mode the display does not offer is refused.
    DisplayMode foreign{999, 10, 10, 10, 10, 60, true};
    EXPECT_EQ(system->setMode(2, foreign), DisplayError::IllegalArgument);
}

TEST(SimChanges, ACallbackRemovingAnotherDuringAChangeDoesNotCutThatChangeShort)
{
    auto system = SimDisplaySystem::defaultLayout();
    ReconfigurationToken first = 0, second = 0;
    int secondCalls = 0;
    ASSERT_EQ(system->registerReconfigurationCallback(
                  [&](DisplayId, uint32_t) { system->removeReconfigurationCallback(second); }, &first),
              DisplayError::NoError);
    ASSERT_EQ(system->registerReconfigurationCallback([&](DisplayId, uint32_t) { ++secondCalls; }, &second),
              DisplayError::NoError);
    EXPECT_NE(first, second);

    ASSERT_EQ(system->setRotation(2, 90), DisplayError::NoError);
    EXPECT_EQ(secondCalls, 2) << "the begin flag and the change, though removed on the way";
    EXPECT_EQ(system->registrationCount(), 1u);
    ASSERT_EQ(system->setRotation(2, 0), DisplayError::NoError);
    EXPECT_EQ(secondCalls, 2) << "gone for the next change";
}

TEST(SimChanges, CancelledConfigurationChangesNothing)
{
    auto system = SimDisplaySystem::defaultLayout();
    auto config = system->beginConfiguration();
    ASSERT_EQ(config.configuration->configureOrigin(2, 0, 0), DisplayError::NoError);
    config.configuration->cancel();
    EXPECT_EQ(config.configuration->complete(true), DisplayError::IllegalArgument);
    EXPECT_EQ(system->mainDisplay(), 1u);
    EXPECT_EQ(config.configuration->configureOrigin(77, 0, 0), DisplayError::IllegalArgument);
}

}  // namespace
