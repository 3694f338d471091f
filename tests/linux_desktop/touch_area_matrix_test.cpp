// The coordinate transformation confining a whole-screen touchscreen to one
// output: where the panel's corners land for each rotation.

#include "input_relay/platform/touch_area_matrix.h"

#include <gtest/gtest.h>

#include <QPointF>

#include <algorithm>
#include <string>

using namespace tavrix::platform;

namespace {

QPointF apply(const TouchMatrix& m, double x, double y)
{
    return {m[0] * x + m[1] * y + m[2], m[3] * x + m[4] * y + m[5]};
}

struct MatrixCase {
    const char* name;
    QRect output;
    int clockwise;
    TouchMatrix expected;
    QPointF panelTopLeft;  // where the panel's (0,0) lands, in screen pixels
};

class TouchAreaMatrix : public testing::TestWithParam<MatrixCase> { };

// A 1920x1080 main display with the 1920x1200 monitor to its right: the
// screen is 3840x1200. Rotated a quarter turn the monitor is 1200x1920 and
// the screen 3120x1920.
TEST_P(TouchAreaMatrix, ConfinesThePanelToTheOutputTurnedWithIt)
{
    const MatrixCase& c = GetParam();
    const QSize screen(c.output.right() + 1, std::max(1200, c.output.height()));
    const TouchMatrix m = touchAreaMatrix(c.output, c.clockwise, screen);
    for (size_t i = 0; i < 9; ++i)
        EXPECT_NEAR(m[i], c.expected[i], 1e-6) << "entry " << i;
    const QPointF corner = apply(m, 0, 0);
    EXPECT_NEAR(corner.x() * screen.width(), c.panelTopLeft.x(), 1e-3);
    EXPECT_NEAR(corner.y() * screen.height(), c.panelTopLeft.y(), 1e-3);
    // The panel's opposite corner lands on the opposite corner of the output.
    const QPointF far = apply(m, 1, 1);
    const QPointF farPixels(far.x() * screen.width(), far.y() * screen.height());
    EXPECT_NEAR(farPixels.x(), c.output.x() + c.output.width() - (c.panelTopLeft.x() - c.output.x()), 1e-3);
    EXPECT_NEAR(farPixels.y(), c.output.y() + c.output.height() - (c.panelTopLeft.y() - c.output.y()), 1e-3);
}

constexpr float kHalf = 0.5f;
constexpr float kW90 = 1200.0f / 3120.0f;  // the turned monitor's share of the width
constexpr float kX90 = 1920.0f / 3120.0f;

INSTANTIATE_TEST_SUITE_P(
    Rotations, TouchAreaMatrix,
    testing::Values(MatrixCase{"upright", {1920, 0, 1920, 1200}, 0, {kHalf, 0, kHalf, 0, 1, 0, 0, 0, 1}, {1920, 0}},
                    MatrixCase{"right90", {1920, 0, 1200, 1920}, 90, {0, kW90, kX90, -1, 0, 1, 0, 0, 1}, {1920, 1920}},
                    MatrixCase{
                        "upsideDown180", {1920, 0, 1920, 1200}, 180, {-kHalf, 0, 1, 0, -1, 1, 0, 0, 1}, {3840, 1200}},
                    MatrixCase{"left270", {1920, 0, 1200, 1920}, 270, {0, -kW90, 1, 1, 0, 0, 0, 0, 1}, {3120, 0}}),
    [](const testing::TestParamInfo<MatrixCase>& info) { return std::string(info.param.name); });

TEST(TouchAreaMatrixEdges, TheWholeScreenIsTheIdentityAndNoScreenChangesNothing)
{
    const TouchMatrix identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
    EXPECT_EQ(touchAreaMatrix({0, 0, 1920, 1080}, 0, {1920, 1080}), identity);
    EXPECT_EQ(touchAreaMatrix({0, 0, 1920, 1080}, 45, {1920, 1080}), identity) << "unknown rotations count as upright";
    EXPECT_EQ(touchAreaMatrix({0, 0, 1920, 1080}, 90, {0, 0}), identity);
}

}  // namespace
