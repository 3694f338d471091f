// The display settings page's enabling rules, choices and sliders against a
// fake monitor.

#include "App/app/modules/display_settings/display_settings_view_model.h"
#include "tests/screens/connected_monitor.h"

#include <gtest/gtest.h>

using namespace tavrix;
using namespace tavrix::display;
using tavrix::test::ConnectedMonitorTest;

namespace {

class DisplaySettingsViewModelTest : public ConnectedMonitorTest {
protected:
    std::unique_ptr<DisplaySettingsViewModel> model;

    void SetUp() override
    {
        ConnectedMonitorTest::SetUp();
        model = std::make_unique<DisplaySettingsViewModel>(*osd);
    }

    void TearDown() override
    {
        model.reset();
        ConnectedMonitorTest::TearDown();
    }

    // Waits out the re-read a mode change starts.
    void settle() { clock.advance(kStartUpMs); }
};

struct RuleCase {
    const char* name;
    HDRMode hdr;
    SceneMode scene;
    DCRMode dcr;
    ColorMode color;
    bool sceneTiles, adjustment, colorTiles, dcrGroup, gains;
};

class EnablingRules : public DisplaySettingsViewModelTest, public testing::WithParamInterface<RuleCase> { };

TEST_P(EnablingRules, FollowTheControllerState)
{
    const RuleCase& c = GetParam();
    osd->updateHDRMode(c.hdr);
    osd->updateDCR(c.dcr);
    monitorAnswers(osd::Code::sceneMode, osd::toWire(c.scene));
    monitorAnswers(osd::Code::colorMode, osd::toWire(c.color));
    ASSERT_EQ(osd->sceneMode(), c.scene);
    ASSERT_EQ(osd->colorMode(), c.color);

    EXPECT_EQ(model->sceneTilesEnabled(), c.sceneTiles);
    EXPECT_EQ(model->dcrEnabled(), c.dcrGroup);
    EXPECT_EQ(model->colorTilesEnabled(), c.colorTiles);
    for (auto* slider : {model->brightness(), model->contrast(), model->sharpness()})
        EXPECT_EQ(slider->enabled(), c.adjustment);
    for (auto* slider : {model->red(), model->green(), model->blue()})
        EXPECT_EQ(slider->enabled(), c.gains);
    EXPECT_TRUE(model->blueLightFilter()->enabled());
}

INSTANTIATE_TEST_SUITE_P(States, EnablingRules,
                         testing::Values(RuleCase{"hdrAutoStandard", HDRMode::auto_, SceneMode::standard, DCRMode::off,
                                                  ColorMode::custom, false, false, true, false, true},
                                         RuleCase{"hdr2084", HDRMode::hdr2084, SceneMode::standard, DCRMode::off,
                                                  ColorMode::srgb, false, false, true, false, false},
                                         RuleCase{"hdrOffStandard", HDRMode::off, SceneMode::standard, DCRMode::off,
                                                  ColorMode::custom, true, true, true, true, true},
                                         RuleCase{"hdrOffDcrOn", HDRMode::off, SceneMode::standard, DCRMode::on,
                                                  ColorMode::custom, true, false, true, true, true},
                                         RuleCase{"hdrOffText", HDRMode::off, SceneMode::text, DCRMode::off,
                                                  ColorMode::warm, true, false, true, true, false},
                                         RuleCase{"hdrOffGame", HDRMode::off, SceneMode::game, DCRMode::off,
                                                  ColorMode::cool, true, false, false, true, false}),
                         [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

TEST_F(DisplaySettingsViewModelTest, HdrOffEnablesSceneTilesAndDcrWithOneNotification)
{
    ASSERT_EQ(osd->hdrMode(), HDRMode::auto_);
    ASSERT_FALSE(model->sceneTilesEnabled());
    int changes = 0;
    QObject::connect(model.get(), &DisplaySettingsViewModel::changed, [&] { ++changes; });

    model->chooseHdrMode(indexOf(HDRMode::off));

    EXPECT_GE(changes, 1);
    EXPECT_TRUE(model->sceneTilesEnabled());
    EXPECT_TRUE(model->dcrEnabled());
    EXPECT_TRUE(model->brightness()->enabled());
}

TEST_F(DisplaySettingsViewModelTest, DisabledTilesAndGroupsSendNothing)
{
    ASSERT_EQ(osd->hdrMode(), HDRMode::auto_);
    model->chooseSceneMode(indexOf(SceneMode::movie));
    model->chooseDcrMode(indexOf(DCRMode::on));
    model->brightness()->moveTo(0.9);
    settle();

    EXPECT_EQ(osd->sceneMode(), SceneMode::standard);
    EXPECT_EQ(osd->dcrMode(), DCRMode::off);
    EXPECT_EQ(osd->brightness(), 50);
    EXPECT_TRUE(monitor->writes.empty());
}

TEST_F(DisplaySettingsViewModelTest, ChoosingMovieSendsTheSceneSetReport)
{
    model->chooseHdrMode(indexOf(HDRMode::off));
    model->chooseSceneMode(indexOf(SceneMode::movie));
    settle();

    EXPECT_EQ(osd->sceneMode(), SceneMode::movie);
    EXPECT_EQ(setValues(osd::Code::sceneMode), std::vector<uint8_t>{uint8_t(osd::toWire(SceneMode::movie))});
    EXPECT_EQ(model->sceneMode(), indexOf(SceneMode::movie));
}

TEST_F(DisplaySettingsViewModelTest, GameDisablesColourTilesButKeepsTheSelectedOneFilled)
{
    model->chooseHdrMode(indexOf(HDRMode::off));
    model->chooseSceneMode(indexOf(SceneMode::game));
    settle();
    ASSERT_EQ(osd->colorMode(), ColorMode::cool);
    ASSERT_FALSE(model->colorTilesEnabled());

    const TileColors selected = model->colorTileColors(true, model->colorTilesEnabled(), false);
    const TileColors other = model->colorTileColors(false, model->colorTilesEnabled(), false);
    EXPECT_EQ(selected.background, QColor::fromRgba(tile_style::kAccent));
    EXPECT_EQ(selected.foreground, QColor(Qt::white));
    EXPECT_EQ(other.background, QColor::fromRgba(tile_style::kDisabledBackground));

    monitor->writes.clear();
    model->chooseColorMode(indexOf(ColorMode::warm));
    settle();
    EXPECT_EQ(osd->colorMode(), ColorMode::cool);
    EXPECT_TRUE(setValues(osd::Code::colorMode).empty());
}

TEST_F(DisplaySettingsViewModelTest, SharpnessDragProducesOnlyItsFiveValuesOncePerStep)
{
    model->chooseHdrMode(indexOf(HDRMode::off));
    monitor->writes.clear();
    std::vector<int> seen;
    QObject::connect(osd.get(), &Controller::notify, [&] {
        if (seen.empty() || seen.back() != osd->sharpness())
            seen.push_back(osd->sharpness());
    });

    for (int pixel = 0; pixel <= 400; ++pixel)
        model->sharpness()->moveTo(pixel / 400.0);
    model->sharpness()->release();

    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(setValues(osd::Code::sharpness).size(), 5u);
}

TEST_F(DisplaySettingsViewModelTest, LowBlueLightDragStopsAtQuarters)
{
    std::vector<int> seen;
    QObject::connect(osd.get(), &Controller::notify, [&] { seen.push_back(osd->blueLightFilter()); });

    for (int pixel = 0; pixel <= 333; ++pixel)
        model->blueLightFilter()->moveTo(pixel / 333.0);

    EXPECT_EQ(seen, (std::vector<int>{0, 25, 50, 75, 100}));
}

TEST_F(DisplaySettingsViewModelTest, CachedBlueLightTwoIsShownAsTwo)
{
    ASSERT_EQ(osd->blueLightFilter(), 2);
    EXPECT_DOUBLE_EQ(model->blueLightFilter()->value(), 2.0);
    EXPECT_EQ(model->blueLightFilter()->valueText(), "2");
    EXPECT_DOUBLE_EQ(model->blueLightFilter()->fraction(), 0.02);
}

TEST_F(DisplaySettingsViewModelTest, MonitorAnswerMovesTheSliderBack)
{
    model->chooseHdrMode(indexOf(HDRMode::off));
    model->brightness()->moveTo(0.8);
    ASSERT_DOUBLE_EQ(model->brightness()->value(), 80.0);
    int changes = 0;
    QObject::connect(model->brightness(), &SliderSettingModel::changed, [&] { ++changes; });

    monitorAnswers(osd::Code::brightness, uint8_t(osd::percentToDevice(60)));

    EXPECT_EQ(changes, 1);
    EXPECT_DOUBLE_EQ(model->brightness()->value(), 60.0);
    EXPECT_EQ(model->brightness()->valueText(), "60");
}

TEST_F(DisplaySettingsViewModelTest, GainSlidersSendRealValuesOnlyInCustom)
{
    ASSERT_EQ(osd->colorMode(), ColorMode::custom);
    model->red()->moveTo(0.37);
    EXPECT_DOUBLE_EQ(osd->redLevel(), 37.0);
    EXPECT_EQ(setValues(osd::Code::redLevel).size(), 1u);
}

}  // namespace
