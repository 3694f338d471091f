// The display selector of the monitor settings pages.

#include "App/app/shared/monitor_display_picker.h"

#include <gtest/gtest.h>

using namespace tavrix;

namespace {

DisplayInfo display(int64_t id, const char* name, std::optional<int64_t> vendor)
{
    DisplayInfo d;
    d.displayId = id;
    d.displayName = name;
    d.width = 1920;
    d.height = 1080;
    d.vendorId = vendor;
    return d;
}

const DisplayInfo kBuiltIn = display(1, "Built-in Retina Display", 0x610);
const DisplayInfo kOther = display(2, "DELL U2720Q", 0x10AC);
const DisplayInfo kTouchA = display(3, "TAVRIX A", 7908);
const DisplayInfo kTouchB = display(4, "TAVRIX B", 7908);
const DisplayInfo kUnknown = display(5, "No EDID", std::nullopt);

TEST(MonitorDisplayPicker, OnlyOtherMakersLeavesNothingToPick)
{
    MonitorDisplayPicker picker;
    picker.setDisplays(std::vector{kBuiltIn, kOther, kUnknown}, kBuiltIn);
    EXPECT_FALSE(picker.hasDisplays());
    EXPECT_TRUE(picker.items().isEmpty());
    EXPECT_FALSE(picker.shownValue().isValid());
}

TEST(MonitorDisplayPicker, WithoutTheSystemDisplaySideThereIsNothingToPick)
{
    MonitorDisplayPicker picker;
    picker.setDisplays(std::nullopt, std::nullopt);
    EXPECT_FALSE(picker.hasDisplays());
}

TEST(MonitorDisplayPicker, ListsTouchMonitorsAndShowsTheSelectedOneElseTheFirst)
{
    MonitorDisplayPicker picker;
    picker.setDisplays(std::vector{kBuiltIn, kTouchA, kOther, kTouchB}, kTouchB);
    ASSERT_EQ(picker.items().size(), 2);
    EXPECT_EQ(picker.items()[0].toMap()["text"].toString(), "TAVRIX A");
    EXPECT_EQ(picker.items()[1].toMap()["value"].toLongLong(), 4);
    EXPECT_EQ(picker.shownValue().toLongLong(), 4);

    picker.setDisplays(std::vector{kBuiltIn, kTouchA, kTouchB}, kBuiltIn);
    EXPECT_EQ(picker.shownValue().toLongLong(), 3);
}

TEST(MonitorDisplayPicker, ChoosingAnotherDisplaySelectsItChoosingTheShownOneDoesNothing)
{
    MonitorDisplayPicker picker;
    picker.setDisplays(std::vector{kTouchA, kTouchB}, kTouchA);
    std::vector<int64_t> chosen;
    QObject::connect(&picker, &MonitorDisplayPicker::displayChosen,
                     [&](const DisplayInfo& d) { chosen.push_back(d.displayId); });

    picker.choose(3);
    picker.choose(1);  // not a touch monitor
    picker.choose(QStringLiteral("x"));
    picker.choose(4);

    EXPECT_EQ(chosen, std::vector<int64_t>{4});
}

}  // namespace
