// A settings slider on its own: the value grid, what a drag sends, and what
// it shows.

#include "App/app/shared/slider_setting_model.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tavrix;

namespace {

// A controller field that takes every value written to it, or keeps its own
// when `rejects` is set (a monitor that answers another value).
struct Field {
    explicit Field(double start = 0, bool rejectsWrites = false) : value(start), rejects(rejectsWrites) { }
    double value;
    bool rejects;
    bool enabled = true;
    std::vector<double> writes;
};

SliderSettingModel sliderOver(Field& field, double max, int divisions)
{
    return SliderSettingModel(
        max, divisions, [&field] { return field.value; },
        [&field](double v) {
            field.writes.push_back(v);
            if (!field.rejects)
                field.value = v;
        },
        [&field] { return field.enabled; });
}

struct SnapCase {
    double max;
    int divisions;
    double raw;
    double expected;
};

class Snap : public testing::TestWithParam<SnapCase> { };

TEST_P(Snap, GoesToTheNearestGridValueInsideTheRange)
{
    Field field;
    auto slider = sliderOver(field, GetParam().max, GetParam().divisions);
    EXPECT_DOUBLE_EQ(slider.snap(GetParam().raw), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Grids, Snap,
                         testing::Values(SnapCase{4, 4, 1.49, 1}, SnapCase{4, 4, 1.5, 2}, SnapCase{4, 4, 3.99, 4},
                                         SnapCase{100, 4, 12.4, 0}, SnapCase{100, 4, 12.5, 25},
                                         SnapCase{100, 4, 62.4, 50}, SnapCase{100, 4, 87.6, 100},
                                         SnapCase{100, 100, 37.4, 37}, SnapCase{100, 100, -5, 0},
                                         SnapCase{100, 100, 250, 100}));

TEST(SliderSettingModel, ADragSendsOnlyWhenTheStepChanges)
{
    Field field(50);
    auto slider = sliderOver(field, 100, 100);
    for (double f : {0.500, 0.502, 0.504, 0.506, 0.508, 0.512, 0.514})
        slider.moveTo(f);
    EXPECT_EQ(field.writes, (std::vector<double>{51}));
}

TEST(SliderSettingModel, ARejectedValueIsNotResentWhileThePointerStaysOnItsStep)
{
    Field field(50, /*rejectsWrites=*/true);
    auto slider = sliderOver(field, 100, 100);
    slider.moveTo(0.80);
    slider.moveTo(0.801);
    slider.moveTo(0.802);
    EXPECT_EQ(field.writes, (std::vector<double>{80}));
    EXPECT_DOUBLE_EQ(slider.value(), 50);  // shows what the controller holds

    slider.release();
    slider.moveTo(0.80);  // a new press on the same spot tries again
    EXPECT_EQ(field.writes, (std::vector<double>{80, 80}));
}

TEST(SliderSettingModel, PressingOnTheShownValueSendsNothing)
{
    Field field(25);
    auto slider = sliderOver(field, 100, 4);
    slider.moveTo(0.26);
    EXPECT_TRUE(field.writes.empty());
}

TEST(SliderSettingModel, DisabledOrNonsenseInputSendsNothing)
{
    Field field(10);
    auto slider = sliderOver(field, 100, 100);
    slider.moveTo(std::numeric_limits<double>::quiet_NaN());
    slider.moveTo(std::numeric_limits<double>::infinity());
    field.enabled = false;
    slider.moveTo(0.9);
    EXPECT_TRUE(field.writes.empty());
    EXPECT_FALSE(slider.enabled());
}

TEST(SliderSettingModel, ShowsTheValueTruncatedAndTheThumbClamped)
{
    Field field(37.9);
    auto slider = sliderOver(field, 100, 100);
    EXPECT_EQ(slider.valueText(), "37");
    field.value = 140;
    EXPECT_DOUBLE_EQ(slider.fraction(), 1.0);
    field.value = -3;
    EXPECT_DOUBLE_EQ(slider.fraction(), 0.0);
}

}  // namespace
