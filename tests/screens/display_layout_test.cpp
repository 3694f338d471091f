// The arrangement picture: bounds, scale, centring, badges, labels, hover
// and hit-testing.

#include "App/app/modules/system_display_settings/display_layout_model.h"
#include "App/language/common_utils.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tavrix;
using namespace tavrix::display_layout;

namespace {

DisplayInfo display(int64_t id, double x, double y, double w, double h, bool isMain = false,
                    const char* name = "Display")
{
    DisplayInfo d;
    d.displayId = id;
    d.displayName = name;
    d.x = x;
    d.y = y;
    d.width = w;
    d.height = h;
    d.isMain = isMain;
    return d;
}

const std::vector<DisplayInfo> kSideBySide{display(1, 0, 0, 1920, 1080, true), display(2, 1920, 0, 1920, 1200)};

TEST(DisplayLayoutGeometry, TwoDisplaysSideBySideFitAndCentreVertically)
{
    const auto bounds = boundsOf(kSideBySide);
    ASSERT_TRUE(bounds);
    EXPECT_DOUBLE_EQ(bounds->minX, 0);
    EXPECT_DOUBLE_EQ(bounds->minY, 0);
    EXPECT_DOUBLE_EQ(bounds->totalWidth, 3840);
    EXPECT_DOUBLE_EQ(bounds->totalHeight, 1200);

    const Geometry geometry(*bounds, 800, 300);
    const double scale = 800.0 / 3840.0;  // 0.2083..., smaller than 300 / 1200
    EXPECT_DOUBLE_EQ(geometry.scale(), scale);
    const double top = (300 - 1200 * scale) / 2;  // 25
    EXPECT_EQ(geometry.rectOf(kSideBySide[0]), QRectF(0, top, 1920 * scale, 1080 * scale));
    EXPECT_EQ(geometry.rectOf(kSideBySide[1]), QRectF(400, top, 400, 1200 * scale));
}

TEST(DisplayLayoutGeometry, ATallArrangementIsCentredHorizontally)
{
    const std::vector<DisplayInfo> stacked{display(1, 0, 0, 1000, 1000), display(2, 0, 1000, 1000, 1000)};
    const Geometry geometry(*boundsOf(stacked), 800, 300);
    EXPECT_DOUBLE_EQ(geometry.scale(), 0.15);
    EXPECT_EQ(geometry.rectOf(stacked[0]), QRectF(325, 0, 150, 150));
    EXPECT_EQ(geometry.rectOf(stacked[1]), QRectF(325, 150, 150, 150));
}

TEST(DisplayLayoutGeometry, ADisplayLeftOfTheMainOneIsDrawnAtTheLeftEdgeAndTheBadgeStaysOnTheMain)
{
    const std::vector<DisplayInfo> displays{display(1, 0, 0, 1920, 1080, true), display(2, -1920, 0, 1920, 1080)};
    const Geometry geometry(*boundsOf(displays), 800, 300);
    const QRectF left = geometry.rectOf(displays[1]);
    const QRectF main = geometry.rectOf(displays[0]);
    EXPECT_DOUBLE_EQ(left.left(), 0);
    EXPECT_DOUBLE_EQ(main.left(), 400);
    EXPECT_EQ(badgeRect(main), QRectF(main.right() - 4 - 45, main.top() + 4, 45, 18));
}

TEST(DisplayLayoutGeometry, HitTestTakesTheFirstRectangleInListOrderEdgesIncluded)
{
    const std::vector<DisplayInfo> overlapping{display(1, 0, 0, 100, 100), display(2, 50, 0, 100, 100)};
    const Geometry geometry(*boundsOf(overlapping), 150, 100);  // scale 1, no offset
    EXPECT_EQ(geometry.hitTest(overlapping, {75, 50}), 0u);
    EXPECT_EQ(geometry.hitTest(overlapping, {100, 100}), 0u);  // bottom-right corner of the first
    EXPECT_EQ(geometry.hitTest(overlapping, {100.5, 50}), 1u);
    EXPECT_EQ(geometry.hitTest(overlapping, {150, 0}), 1u);
    EXPECT_EQ(geometry.hitTest(overlapping, {150.5, 0}), std::nullopt);
    EXPECT_EQ(geometry.hitTest(overlapping, {-0.5, 50}), std::nullopt);
}

TEST(DisplayLayoutGeometry, NothingForNoDisplaysAndNoDivisionByZero)
{
    EXPECT_FALSE(boundsOf({}));
    const Geometry geometry(Bounds{0, 0, 0, 0}, 800, 300);
    EXPECT_EQ(geometry.scale(), 0);
}

class DisplayLayoutModelTest : public testing::Test {
protected:
    DisplayLayoutModel model;
    void SetUp() override
    {
        model.setAreaWidth(800);
        model.setAreaHeight(300);
        model.setDisplays(kSideBySide, 2);
    }
    QVariantMap item(int i) const { return model.items().at(i).toMap(); }
};

TEST_F(DisplayLayoutModelTest, ItemsCarryFillTextAndBadgeByState)
{
    ASSERT_EQ(model.items().size(), 2);
    EXPECT_EQ(item(0)["fill"].value<QColor>(), QColor::fromRgba(DisplayLayoutModel::kOtherFill));
    EXPECT_EQ(item(0)["fill"].value<QColor>().alpha(), 60);
    EXPECT_EQ(item(0)["textColor"].value<QColor>(), QColor::fromRgba(DisplayLayoutModel::kOtherText));
    EXPECT_TRUE(item(0)["isMain"].toBool());
    EXPECT_DOUBLE_EQ(item(0)["badgeX"].toDouble(), 400 - 4 - 45);
    EXPECT_DOUBLE_EQ(item(0)["badgeY"].toDouble(), 25 + 4);
    EXPECT_EQ(item(1)["fill"].value<QColor>(), QColor::fromRgba(DisplayLayoutModel::kSelectedFill));
    EXPECT_EQ(item(1)["textColor"].value<QColor>(), QColor(Qt::white));
    EXPECT_FALSE(item(1)["isMain"].toBool());
}

TEST_F(DisplayLayoutModelTest, HoverTintsOnlyTheHoveredDisplayByItsSelection)
{
    EXPECT_EQ(model.tintOf(0).alpha(), 0);
    model.enter(1);
    QColor selectedTint = QColor::fromRgba(0xFF4096FF);
    selectedTint.setAlphaF(0.2);
    EXPECT_EQ(model.tintOf(1), selectedTint);
    EXPECT_EQ(model.tintOf(0).alpha(), 0);

    model.enter(0);
    model.leave(1);  // late leave of the display left before: keeps the new hover
    QColor otherTint = QColor::fromRgba(0xFFCCE5FF);
    otherTint.setAlphaF(0.2);
    EXPECT_EQ(model.hoveredIndex(), 0);
    EXPECT_EQ(item(0)["tint"].value<QColor>(), otherTint);

    model.leave(0);
    EXPECT_EQ(model.hoveredIndex(), -1);
}

TEST_F(DisplayLayoutModelTest, TapsAndClicksSelectOnceAndNeverTheSelectedAgain)
{
    QSignalSpy selected(&model, &DisplayLayoutModel::displaySelected);
    model.pressAt(10, 100);   // on the first display
    model.pressAt(10, 10);    // above it, in the centring margin
    model.pressAt(600, 100);  // the selected one
    model.click(1);
    model.click(0);
    model.click(7);
    ASSERT_EQ(selected.count(), 2);
    EXPECT_EQ(selected[0][0].toLongLong(), 1);
    EXPECT_EQ(selected[1][0].toLongLong(), 1);
}

TEST_F(DisplayLayoutModelTest, LabelsTheBuiltInPanelShortInChineseOnly)
{
    model.setDisplays({display(1, 0, 0, 1440, 900, true, "Built-in Retina Display")}, 1);
    AppLocale::set(QLocale(QLocale::English));
    EXPECT_EQ(item(0)["label"].toString(), "Built-in Retina Display");
    AppLocale::set(QLocale(QLocale::Chinese, QLocale::China));
    EXPECT_EQ(item(0)["label"].toString(), "内建显示器");
    AppLocale::set(QLocale(QLocale::English));
}

}  // namespace
