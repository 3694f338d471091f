#include "App/touch/touch_mapper.h"

#include <gtest/gtest.h>

using namespace tavrix;

namespace {

DisplayInfo display(double x, double y, double w, double h, bool isMain, int64_t rotation = 0)
{
    DisplayInfo d;
    d.displayId = 2;
    d.x = x;
    d.y = y;
    d.width = w;
    d.height = h;
    d.isMain = isMain;
    d.rotation = rotation;
    return d;
}

struct MapCase {
    const char* name;
    DisplayInfo target;
    int tx, ty;
    ScreenPoint expected;
};

void PrintTo(const MapCase& c, std::ostream* os)
{
    *os << c.name;
}

class TouchMapping : public testing::TestWithParam<MapCase> { };

TEST_P(TouchMapping, LandsOnTheTargetDisplay)
{
    const MapCase& c = GetParam();
    const ScreenPoint p = TouchMapper::toScreen(c.tx, c.ty, c.target, c.target.width, c.target.height);
    EXPECT_DOUBLE_EQ(p.x, c.expected.x);
    EXPECT_DOUBLE_EQ(p.y, c.expected.y);
}

const DisplayInfo kRightOfMain = display(1920, -300, 1920, 1200, false);
const DisplayInfo kMain = display(0, 0, 1920, 1080, true);
// A 1920x1200 panel turned a quarter: the display is 1200 wide and 1920 tall.
const DisplayInfo kRot90 = display(1920, 0, 1200, 1920, false, 90);
const DisplayInfo kRot180 = display(1920, 0, 1920, 1200, false, 180);
const DisplayInfo kRot270 = display(1920, 0, 1200, 1920, false, 270);

INSTANTIATE_TEST_SUITE_P(
    Examples, TouchMapping,
    testing::Values(MapCase{"rightOfMainCentreBottom", kRightOfMain, 2048, 4096, {2880.0, 900.0}},
                    MapCase{"rightOfMainTopRight", kRightOfMain, 4096, 0, {3840.0, -300.0}},
                    MapCase{"mainOrigin", kMain, 0, 0, {0.0, 0.0}},
                    MapCase{"mainFar", kMain, 4096, 4096, {1920.0, 1080.0}},
                    MapCase{"divisorIs4096", display(0, 0, 4096, 4096, false), 4095, 1, {4095.0, 1.0}},
                    MapCase{"mainIgnoresItsY", display(0, 50, 1000, 1000, true), 0, 4096, {0.0, 1000.0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Panel corners: (0,0) top-left of the panel, (4096,0) top-right, (4096,4096)
// bottom-right, (0,4096) bottom-left, and the centre.
INSTANTIATE_TEST_SUITE_P(Rotations, TouchMapping,
                         testing::Values(MapCase{"r0_origin", kRightOfMain, 0, 0, {1920.0, -300.0}},
                                         MapCase{"r0_panelTopRight", kRightOfMain, 4096, 0, {3840.0, -300.0}},
                                         MapCase{"r0_panelBottomRight", kRightOfMain, 4096, 4096, {3840.0, 900.0}},
                                         MapCase{"r0_panelBottomLeft", kRightOfMain, 0, 4096, {1920.0, 900.0}},
                                         MapCase{"r0_centre", kRightOfMain, 2048, 2048, {2880.0, 300.0}},
                                         // 90: the panel's origin is at the display's top-right corner.
                                         MapCase{"r90_origin", kRot90, 0, 0, {3120.0, 0.0}},
                                         MapCase{"r90_panelTopRight", kRot90, 4096, 0, {3120.0, 1920.0}},
                                         MapCase{"r90_panelBottomRight", kRot90, 4096, 4096, {1920.0, 1920.0}},
                                         MapCase{"r90_panelBottomLeft", kRot90, 0, 4096, {1920.0, 0.0}},
                                         MapCase{"r90_centre", kRot90, 2048, 2048, {2520.0, 960.0}},
                                         // 180: at the bottom-right corner.
                                         MapCase{"r180_origin", kRot180, 0, 0, {3840.0, 1200.0}},
                                         MapCase{"r180_panelTopRight", kRot180, 4096, 0, {1920.0, 1200.0}},
                                         MapCase{"r180_panelBottomRight", kRot180, 4096, 4096, {1920.0, 0.0}},
                                         MapCase{"r180_panelBottomLeft", kRot180, 0, 4096, {3840.0, 0.0}},
                                         MapCase{"r180_centre", kRot180, 2048, 2048, {2880.0, 600.0}},
                                         // 270: at the bottom-left corner.
                                         MapCase{"r270_origin", kRot270, 0, 0, {1920.0, 1920.0}},
                                         MapCase{"r270_panelTopRight", kRot270, 4096, 0, {1920.0, 0.0}},
                                         MapCase{"r270_panelBottomRight", kRot270, 4096, 4096, {3120.0, 0.0}},
                                         MapCase{"r270_panelBottomLeft", kRot270, 0, 4096, {3120.0, 1920.0}},
                                         MapCase{"r270_centre", kRot270, 2048, 2048, {2520.0, 960.0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TouchMapper, ResultsStayWithinTheDisplay)
{
    // Units beyond the panel (never decoded, but the mapping must not leave the display).
    for (int rotation : {0, 90, 180, 270}) {
        const DisplayInfo d = display(100, 200, 1000, 500, false, rotation);
        for (auto [tx, ty] : {std::pair{-50, -50}, std::pair{9000, 9000}, std::pair{-50, 9000}}) {
            const ScreenPoint p = TouchMapper::toScreen(tx, ty, d, d.width, d.height);
            EXPECT_GE(p.x, 100.0);
            EXPECT_LE(p.x, 1100.0);
            EXPECT_GE(p.y, 200.0);
            EXPECT_LE(p.y, 700.0);
        }
    }
}

}  // namespace
