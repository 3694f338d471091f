// The panel picture in each rotation: where a contact is drawn, the picture's
// shape, the side the stand is on, and a colour for every contact id.

#include "App/app/modules/touch_live_view/touch_panel_picture.h"

#include <gtest/gtest.h>

#include <set>

using namespace tavrix;

namespace {

struct RotationCase {
    int64_t rotation;
    QPointF origin;       // the panel's touch (0, 0) corner, drawn
    QPointF quarterTop;   // touch (1024, 0): a quarter along the panel's top edge
    QPointF middleRight;  // touch (4096, 2048): the middle of the panel's right edge
    const char* standSide;
};

void PrintTo(const RotationCase& c, std::ostream* os)
{
    *os << c.rotation << "°";
}

const char* sideOf(const QRectF& r)
{
    if (r.top() >= 1.0)
        return "bottom";
    if (r.bottom() <= 0.0)
        return "top";
    if (r.left() >= 1.0)
        return "right";
    if (r.right() <= 0.0)
        return "left";
    return "inside";
}

class PanelRotation : public testing::TestWithParam<RotationCase> { };

TEST_P(PanelRotation, AContactIsDrawnWhereTheTurnedPanelHasIt)
{
    const RotationCase& c = GetParam();
    EXPECT_EQ(TouchPanelPicture::position(0, 0, c.rotation), c.origin);
    EXPECT_EQ(TouchPanelPicture::position(1024, 0, c.rotation), c.quarterTop);
    EXPECT_EQ(TouchPanelPicture::position(4096, 2048, c.rotation), c.middleRight);
    EXPECT_STREQ(sideOf(TouchPanelPicture::stand(c.rotation)), c.standSide);
}

INSTANTIATE_TEST_SUITE_P(AllFour, PanelRotation,
                         testing::Values(RotationCase{0, {0, 0}, {0.25, 0}, {1, 0.5}, "bottom"},
                                         RotationCase{90, {1, 0}, {1, 0.25}, {0.5, 1}, "left"},
                                         RotationCase{180, {1, 1}, {0.75, 1}, {0, 0.5}, "top"},
                                         RotationCase{270, {0, 1}, {0, 0.75}, {0.5, 0}, "right"},
                                         // A rotation the desktop never reports is drawn unturned.
                                         RotationCase{45, {0, 0}, {0.25, 0}, {1, 0.5}, "bottom"},
                                         RotationCase{-90, {0, 1}, {0, 0.75}, {0.5, 0}, "right"}));

TEST(PanelPicture, TheShapeIsTheDisplaysOrAPanelTurnedByTheRotation)
{
    EXPECT_DOUBLE_EQ(TouchPanelPicture::aspect(1920, 1200, 0), 1.6);
    EXPECT_DOUBLE_EQ(TouchPanelPicture::aspect(1200, 1920, 90), 0.625);
    EXPECT_DOUBLE_EQ(TouchPanelPicture::aspect(0, 0, 0), 1.6);
    EXPECT_DOUBLE_EQ(TouchPanelPicture::aspect(0, 0, 270), 0.625);
}

TEST(PanelPicture, TenIdsTenColoursAndIdsPastTheTableReuseThem)
{
    std::set<QRgb> colours;
    for (int id = 1; id <= TouchPanelPicture::kColourCount; ++id)
        colours.insert(TouchPanelPicture::contactColour(id).rgb());
    EXPECT_EQ(colours.size(), size_t(TouchPanelPicture::kColourCount));
    EXPECT_EQ(TouchPanelPicture::contactColour(11), TouchPanelPicture::contactColour(1));
    EXPECT_EQ(TouchPanelPicture::contactColour(0), TouchPanelPicture::contactColour(10));
    EXPECT_EQ(TouchPanelPicture::contactColour(-1), TouchPanelPicture::contactColour(9));
    EXPECT_TRUE(TouchPanelPicture::contactColour(255).isValid());
}

}  // namespace
