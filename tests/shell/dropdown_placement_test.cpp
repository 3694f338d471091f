#include "App/shell/dropdown_placement.h"

#include <gtest/gtest.h>

namespace tavrix {
namespace {

using P = DropdownPlacement;
constexpr double kWindow = 800;

struct PlacementCase {
    const char* name;
    double window;
    double buttonTop;  // the button is 40 high
    int items;
    bool above;
    double offset;
    double maxHeight;
};

// below = window - (top + 40) - 16, above = top - 16
const PlacementCase kCases[] = {
    // below 104 < 150 and above 624 > 200 -> above.
    {"near the bottom, 3 items", kWindow, 640, 3, true, -(3 * 32) - 4, 200},
    {"near the bottom, 9 items: height capped at 200", kWindow, 640, 9, true, -200 - 4, 200},
    {"top of the window: below", kWindow, 100, 5, false, 40, 200},
    {"below exactly 150: stays below", kWindow, 594, 4, false, 40, 200},
    {"below 149 and above 579: opens above", kWindow, 595, 4, true, -(4 * 32) - 4, 200},
    // below 149, above exactly 200 (not more): below; the above side gives 200 - 8.
    {"below 149 and above exactly 200: below", 149 + 16 + 40 + 216, 216, 4, false, 40, 192},
    {"below 149 and above 201: above", 149 + 16 + 40 + 217, 217, 4, true, -(4 * 32) - 4, 200},
};

class PlacementTable : public ::testing::TestWithParam<PlacementCase> { };

TEST_P(PlacementTable, AboveOrBelowWithOffsetAndMaximumHeight)
{
    const PlacementCase& c = GetParam();
    EXPECT_EQ(P::shouldShowMenuAbove(c.window, c.buttonTop, 40), c.above) << c.name;
    EXPECT_DOUBLE_EQ(P::menuOffset(c.above, c.items), c.offset) << c.name;
    EXPECT_DOUBLE_EQ(P::maxMenuHeight(c.window, c.buttonTop, 40), c.maxHeight) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacementTable, ::testing::ValuesIn(kCases));

TEST(DropdownPlacement, ButtonOneHundredTwentyAboveTheBottomAndThreeHundredBelowTheTop)
{
    // The button's bottom edge 120 units above the window's: below = 104.
    const double window = 300 + 40 + 120;
    EXPECT_TRUE(P::shouldShowMenuAbove(window, 300, 40));
    EXPECT_DOUBLE_EQ(P::menuOffset(true, 3), -3 * 32 - 4);
    EXPECT_DOUBLE_EQ(P::menuOffset(true, 12), -200 - 4);
}

TEST(DropdownPlacement, MaximumHeightAtTheEdgesOfTheBelowRule)
{
    auto topFor = [](double below) { return kWindow - below - 16 - 40; };
    EXPECT_DOUBLE_EQ(P::maxMenuHeight(kWindow, topFor(200), 40), 192);
    EXPECT_DOUBLE_EQ(P::maxMenuHeight(kWindow, topFor(201), 40), 200);
    EXPECT_DOUBLE_EQ(P::maxMenuHeight(kWindow, topFor(180), 40), 172);
    // 179 below, 180 above: the above side decides (180 - 8 = 172).
    EXPECT_DOUBLE_EQ(P::maxMenuHeight(179 + 16 + 40 + 196, 196, 40), 172);
    // Neither side reaches 180: the larger less 8, never under 100.
    EXPECT_DOUBLE_EQ(P::maxMenuHeight(150 + 16 + 40 + 166, 166, 40), 142);
    EXPECT_DOUBLE_EQ(P::maxMenuHeight(90 + 16 + 40 + 106, 106, 40), 100);
    EXPECT_DOUBLE_EQ(P::maxMenuHeight(100 + 16 + 40 + 20, 20, 40), 100) << "m = 100 is not over 100";
    EXPECT_DOUBLE_EQ(P::maxMenuHeight(101 + 16 + 40 + 20, 20, 40), 93) << "m = 101 is";
}

TEST(DropdownPlacement, WithoutAMeasurableButton)
{
    EXPECT_FALSE(P::shouldShowMenuAbove(kWindow, 700, -1));
    EXPECT_DOUBLE_EQ(P::maxMenuHeight(kWindow, 700, -1), 200);
    EXPECT_DOUBLE_EQ(P::menuWidth(-1, {300}), 120);
    EXPECT_DOUBLE_EQ(P::buttonWidth(-1), 180);
}

TEST(DropdownPlacement, WidthsAreClamped)
{
    EXPECT_DOUBLE_EQ(P::buttonWidth(10), 180);
    EXPECT_DOUBLE_EQ(P::buttonWidth(150), 150 + 98);
    EXPECT_DOUBLE_EQ(P::buttonWidth(400), 350);
    EXPECT_DOUBLE_EQ(P::menuWidth(180, {100, 200}), 244);
    EXPECT_DOUBLE_EQ(P::menuWidth(180, {100, -1}), 180) << "an unmeasurable item counts as the button";
    EXPECT_DOUBLE_EQ(P::menuWidth(180, {500}), 400);
    EXPECT_DOUBLE_EQ(P::menuWidth(60, {}), 120);
}

TEST(DropdownPlacement, ShownTextIsTheMatchingItemOrThePlaceholder)
{
    const QVariantList items{QVariantMap{{"value", 1}, {"text", "1920 x 1080"}},
                             QVariantMap{{"value", 2}, {"text", "2560 x 1600"}}};
    EXPECT_EQ(P::shownText(items, 2), QStringLiteral("2560 x 1600"));
    EXPECT_EQ(P::indexOfValue(items, 1), 0);
    EXPECT_EQ(P::shownText(items, 7), QStringLiteral("Please select"));
    EXPECT_EQ(P::shownText({}, QVariant()), QStringLiteral("Please select"));
}

// The drawn menu never leaves the window: it is as tall as its side
// allows (the list scrolls), and takes the other side when its own cannot
// hold one item.
TEST(DropdownFit, TheDrawnMenuStaysInsideTheWindow)
{
    struct Case {
        const char* name;
        double window, buttonTop;
        int items;
        bool above;
        double height;
    };
    const Case cases[] = {
        // below 300-190-8 = 102 by the rule's side; the rule's maximum would be 126.
        {"short window, long list: below, cut to its room", 300, 150, 12, false, 102},
        {"room for the whole list: unchanged", kWindow, 100, 5, false, 5 * 32},
        {"above near the bottom: 200 at most", kWindow, 640, 9, true, 200},
        // below 240-230-8 = 2 cannot hold an item; above 190-12 = 178 can (the rule caps it at 166).
        {"no room below: the other side", 240, 190, 12, true, 166},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool above = P::menuOpensAbove(c.window, c.buttonTop, 40, c.items);
        EXPECT_EQ(above, c.above);
        const double height = P::fittedMenuHeight(c.window, c.buttonTop, 40, c.items, above);
        EXPECT_DOUBLE_EQ(height, c.height);
        const double top = c.buttonTop + P::fittedMenuOffset(above, height);
        EXPECT_GE(top, 0);
        EXPECT_LE(top + height, c.window);
    }
}

}  // namespace
}  // namespace tavrix
