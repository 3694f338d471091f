// The system display page's selectors for a snapshot of the system side.

#include "App/app/modules/system_display_settings/system_display_view_model.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tavrix;
using engine::EncodableMap;

namespace {

DisplayInfo display(int64_t id, bool isMain)
{
    DisplayInfo d;
    d.displayId = id;
    d.displayName = isMain ? "Main" : "TAVRIX";
    d.x = isMain ? 0 : 1920;
    d.width = 1920;
    d.height = 1080;
    d.isMain = isMain;
    return d;
}

SystemDisplayState loaded(bool selectMain)
{
    SystemDisplayState state;
    state.isLoading = false;
    state.displays = {display(1, true), display(2, false)};
    state.selectedDisplay = state.displays[selectMain ? 0 : 1];
    state.resolutions = {{"1920 × 1200 (Default)", 1920, 1200}, {"1920 × 1080", 1920, 1080}};
    state.currentResolutionIndex = 1;
    state.refreshRates = {50.0, 59.94};
    state.currentRefreshRate = 59.94;
    state.currentRotation = 0;
    state.currentColorProfile = EncodableMap{{"name", "sRGB IEC61966-2.1"}, {"description", "sRGB IEC61966-2.1"}};
    state.availableColorSpaces = {EncodableMap{{"description", "Display P3"}, {"isSupported", true}},
                                  EncodableMap{{"description", "sRGB IEC61966-2.1"}, {"isSupported", true}},
                                  EncodableMap{{"description", "Adobe RGB"}, {"isSupported", false}}};
    return state;
}

QStringList texts(const QVariantList& items)
{
    QStringList list;
    for (const auto& item : items)
        list.append(item.toMap()["text"].toString());
    return list;
}

TEST(SystemDisplayViewModel, RotationSelectorHiddenForTheMainDisplay)
{
    SystemDisplayViewModel model;
    model.setState(loaded(/*selectMain=*/true));
    EXPECT_FALSE(model.rotationVisible());
    QSignalSpy rotations(&model, &SystemDisplayViewModel::rotationRequested);
    model.chooseRotation(90);
    EXPECT_EQ(rotations.count(), 0);

    model.setState(loaded(/*selectMain=*/false));
    EXPECT_TRUE(model.rotationVisible());
    model.chooseRotation(0);   // shown already
    model.chooseRotation(45);  // not an angle on offer
    model.chooseRotation(270);
    ASSERT_EQ(rotations.count(), 1);
    EXPECT_EQ(rotations[0][0].toLongLong(), 2);
    EXPECT_EQ(rotations[0][1].toLongLong(), 270);
}

TEST(SystemDisplayViewModel, RefreshRatesAreRoundedForShowAndChoosingTheShownOneDoesNothing)
{
    SystemDisplayViewModel model;
    model.setState(loaded(false));
    EXPECT_EQ(texts(model.refreshRateItems()), (QStringList{"50 Hz", "60 Hz"}));
    EXPECT_DOUBLE_EQ(model.refreshRateValue().toDouble(), 59.94);

    QSignalSpy rates(&model, &SystemDisplayViewModel::refreshRateRequested);
    model.chooseRefreshRate(59.94);
    model.chooseRefreshRate(50.0);
    ASSERT_EQ(rates.count(), 1);
    EXPECT_DOUBLE_EQ(rates[0][1].toDouble(), 50.0);
}

TEST(SystemDisplayViewModel, ResolutionChoiceSendsTheEntrysSize)
{
    SystemDisplayViewModel model;
    model.setState(loaded(false));
    EXPECT_EQ(texts(model.resolutionItems()), (QStringList{"1920 × 1200 (Default)", "1920 × 1080"}));
    EXPECT_EQ(model.resolutionValue().toInt(), 1);

    QSignalSpy sizes(&model, &SystemDisplayViewModel::resolutionRequested);
    model.chooseResolution(1);
    model.chooseResolution(9);
    model.chooseResolution(0.0);  // as a JavaScript number
    ASSERT_EQ(sizes.count(), 1);
    EXPECT_EQ(sizes[0], (QList<QVariant>{qint64(2), qint64(1920), qint64(1200)}));
}

TEST(SystemDisplayViewModel, SelectorsShowLoadingThenItemsOrFailure)
{
    SystemDisplayViewModel model;
    auto state = loaded(false);
    state.isLoadingResolutions = true;
    state.isLoadingRefreshRates = true;
    model.setState(state);
    EXPECT_TRUE(model.resolutionLoading());
    EXPECT_FALSE(model.resolutionFailed());
    EXPECT_TRUE(model.resolutionItems().isEmpty());
    EXPECT_TRUE(model.refreshRateLoading());

    state.isLoadingResolutions = false;
    state.isLoadingRefreshRates = false;
    state.resolutions.clear();
    state.refreshRates.clear();
    model.setState(state);
    EXPECT_TRUE(model.resolutionFailed());
    EXPECT_TRUE(model.refreshRateFailed());
    EXPECT_FALSE(model.resolutionLoading());
}

TEST(SystemDisplayViewModel, ColourProfileListsSupportedSpacesAndShowsTheCurrentOne)
{
    SystemDisplayViewModel model;
    model.setState(loaded(false));
    EXPECT_FALSE(model.colorProfileFixedTitle());
    EXPECT_EQ(texts(model.colorProfileItems()), (QStringList{"Display P3", "sRGB IEC61966-2.1"}));
    EXPECT_EQ(model.colorProfileValue().toString(), "sRGB IEC61966-2.1");

    QSignalSpy spaces(&model, &SystemDisplayViewModel::colorSpaceRequested);
    model.chooseColorSpace("sRGB IEC61966-2.1");
    model.chooseColorSpace("Display P3");
    ASSERT_EQ(spaces.count(), 1);
    EXPECT_EQ(spaces[0][1].toString(), "Display P3");
}

TEST(SystemDisplayViewModel, ColourProfileWithEverySpaceUnsupportedShowsTheProfileWithNoItems)
{
    SystemDisplayViewModel model;
    auto state = loaded(false);
    for (auto& space : state.availableColorSpaces)
        space.set("isSupported", false);
    model.setState(state);
    EXPECT_FALSE(model.colorProfileFailed());
    EXPECT_TRUE(model.colorProfileItems().isEmpty());
    EXPECT_EQ(model.colorProfileValue().toString(), "sRGB IEC61966-2.1");
}

TEST(SystemDisplayViewModel, ColourProfileTextFallsBackToNameThenSrgbAndShownToTheFirstItem)
{
    SystemDisplayViewModel model;
    auto state = loaded(false);
    state.currentColorProfile = EncodableMap{{"name", "Custom"}, {"description", ""}};
    model.setState(state);
    EXPECT_EQ(model.currentColorProfileText(), "Custom");
    EXPECT_EQ(model.colorProfileValue().toString(), "Display P3");  // "Custom" is not offered

    state.currentColorProfile.reset();
    model.setState(state);
    EXPECT_EQ(model.currentColorProfileText(), "sRGB");
}

TEST(SystemDisplayViewModel, ColourProfileLoadingAndFailureUseTheFixedTitle)
{
    SystemDisplayViewModel model;
    auto state = loaded(false);
    state.isLoadingColorSpaces = true;
    model.setState(state);
    EXPECT_TRUE(model.colorProfileLoading());
    EXPECT_TRUE(model.colorProfileFixedTitle());
    EXPECT_FALSE(model.colorProfileFailed());

    state.isLoadingColorSpaces = false;
    state.currentColorProfile.reset();
    state.availableColorSpaces.clear();
    model.setState(state);
    EXPECT_TRUE(model.colorProfileFailed());
    EXPECT_TRUE(model.colorProfileFixedTitle());
    EXPECT_TRUE(model.colorProfileItems().isEmpty());
}

TEST(SystemDisplayViewModel, APictureTapSelectsThroughTheViewModel)
{
    SystemDisplayViewModel model;
    model.setState(loaded(false));
    model.layout()->setAreaWidth(800);
    model.layout()->setAreaHeight(300);
    QSignalSpy selected(&model, &SystemDisplayViewModel::displaySelected);
    model.layout()->pressAt(100, 150);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected[0][0].toLongLong(), 1);
}

}  // namespace
