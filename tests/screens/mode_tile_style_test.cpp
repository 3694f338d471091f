// Tile colours by state.

#include "App/app/shared/mode_tile_style.h"

#include <gtest/gtest.h>

using namespace tavrix;
using namespace tavrix::tile_style;

namespace {

enum class Look { filled, grey, tinted, plain };

struct StyleCase {
    Kind kind;
    bool selected, enabled, hovered;
    Look look;
    bool accentBorder;
};

TileColors expected(Look look, bool accentBorder)
{
    const QColor accent = QColor::fromRgba(kAccent);
    QColor tint = accent;
    tint.setAlpha(kHoverTintAlpha);
    const QColor border = accentBorder ? accent : QColor::fromRgba(kDisabledBorder);
    switch (look) {
    case Look::filled:
        return {accent, Qt::white, border};
    case Look::grey:
        return {QColor::fromRgba(kDisabledBackground), QColor::fromRgba(kDisabledForeground), border};
    case Look::tinted:
        return {tint, accent, border};
    case Look::plain:
        return {Qt::white, accent, border};
    }
    return {};
}

class TileStyle : public testing::TestWithParam<StyleCase> { };

TEST_P(TileStyle, PicksTheColoursOfTheState)
{
    const StyleCase& c = GetParam();
    EXPECT_EQ(colors(c.kind, c.selected, c.enabled, c.hovered), expected(c.look, c.accentBorder));
}

INSTANTIATE_TEST_SUITE_P(
    States, TileStyle,
    testing::Values(StyleCase{Kind::scene, true, true, false, Look::filled, true},
                    StyleCase{Kind::scene, true, true, true, Look::filled, true},
                    StyleCase{Kind::scene, true, false, false, Look::grey, false},  // disabled wins
                    StyleCase{Kind::scene, false, false, true, Look::grey, false},  // no hover when disabled
                    StyleCase{Kind::scene, false, true, true, Look::tinted, true},
                    StyleCase{Kind::scene, false, true, false, Look::plain, true},
                    StyleCase{Kind::color, true, false, false, Look::filled, true},  // selection stays filled
                    StyleCase{Kind::color, false, false, false, Look::grey, false},
                    StyleCase{Kind::color, false, true, true, Look::tinted, true}));

}  // namespace
