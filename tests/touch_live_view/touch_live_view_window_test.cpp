// The live touch view as drawn: the dialog of the application's QML module
// in an offscreen window, the touch service fed a scripted gesture in
// virtual time, and the contacts found in the window's pixels where the
// panel has them, in each contact's colour, on the turned panel too.

#include "App/app/modules/touch_live_view/touch_live_view_model.h"

#include "App/app/modules/touch_live_view/touch_panel_picture.h"
#include "App/shell/dropdown_menus.h"
#include "App/ui_engine.h"
#include "tests/touch/touch_rig.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace tavrix;
using namespace tavrix::test;

namespace {

// Close enough to be the same colour after blending and rounding.
bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12
        && std::abs(a.blue() - b.blue()) <= 12;
}

class LiveViewWindow : public testing::Test {
protected:
    void SetUp() override { UiEngine::prepare(engine); }
    void TearDown() override
    {
        root.reset();
        DropdownMenus::instance().setOverlay(nullptr);
    }

    void startTurned(int64_t rotation)
    {
        rig.plugin.displays = {touchDisplayMap(2, 0, 0, 1920, 1200, false, rotation)};
        if (rotation == 90 || rotation == 270)
            rig.plugin.displays = {touchDisplayMap(2, 0, 0, 1200, 1920, false, rotation)};
        ASSERT_TRUE(rig.startConnected());
        view = std::make_unique<TouchLiveViewModel>(rig.controller.get(), rig.clock);

        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Tavrix
            Item {
                id: root
                required property var liveView
                width: 1200; height: 800
                Item { id: overlay; anchors.fill: parent }
                Component.onCompleted: DropdownMenus.overlay = overlay
                TouchLiveViewDialog { viewModel: root.liveView }
            })",
                          QUrl(QStringLiteral("qrc:/tests/LiveViewWindow.qml")));
        root.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{QStringLiteral("liveView"), QVariant::fromValue(view.get())}})));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        window.resize(1200, 800);
        root->setParentItem(window.contentItem());
        window.show();
    }

    // What the window shows now (bindings and layout settled first).
    QImage grab()
    {
        QCoreApplication::processEvents();
        return window.grabWindow();
    }

    QQuickItem* item(const char* name) const
    {
        return root ? root->findChild<QQuickItem*>(QLatin1String(name)) : nullptr;
    }

    // The window pixel at a fraction of the panel picture's screen, moved by (dx, dy).
    QColor pixelAt(const QImage& image, double fx, double fy, double dx = 0, double dy = 0)
    {
        QQuickItem* screen = item("touchPanelScreen");
        if (!screen)
            return {};
        const QPointF p = screen->mapToScene(QPointF(fx * screen->width() + dx, fy * screen->height() + dy));
        const double ratio = image.devicePixelRatio();
        return image.pixelColor(int(p.x() * ratio), int(p.y() * ratio));
    }

    TouchRig rig;
    std::unique_ptr<TouchLiveViewModel> view;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

TEST_F(LiveViewWindow, AScriptedGesturesContactsAreDrawnInTheirColours)
{
    startTurned(0);
    ASSERT_TRUE(item("touchLiveViewDialog"));
    EXPECT_FALSE(item("touchLiveViewDialog")->isVisible()) << "closed until opened";
    view->open();
    rig.at(100, Report::touches({{1024, 1024}}));
    rig.at(108, Report::touches({{1024, 1024}, {3072, 3072}}));
    rig.at(116, Report::touches({{1024, 1024}, {3072, 3072}, {3072, 1024}}));
    rig.step(TouchLiveViewModel::kSampleIntervalMs);
    ASSERT_EQ(view->contacts()->rows().size(), 3u);
    ASSERT_TRUE(item("touchLiveViewDialog")->isVisible());

    const QImage image = grab();
    ASSERT_FALSE(image.isNull());
    const QColor background = pixelAt(image, 0.5, 0.5, 0, 0);  // no finger in the middle
    EXPECT_TRUE(near(background, QColor(0xF4, 0xF6, 0xFA))) << background.name().toStdString();
    // Beside each dot's centre (its number is drawn in the middle).
    EXPECT_TRUE(near(pixelAt(image, 0.25, 0.25, -11), TouchPanelPicture::contactColour(1)));
    EXPECT_TRUE(near(pixelAt(image, 0.75, 0.75, -11), TouchPanelPicture::contactColour(2)));
    EXPECT_TRUE(near(pixelAt(image, 0.75, 0.25, -11), TouchPanelPicture::contactColour(3)));
    EXPECT_TRUE(near(pixelAt(image, 0.25, 0.75, -11), background)) << "nothing where no finger was";

    // Lifted: gone from the picture once faded.
    rig.at(200, Report::none());
    rig.step(LiveContactTracker::kFadeMs + TouchLiveViewModel::kSampleIntervalMs);
    const QImage after = grab();
    EXPECT_TRUE(near(pixelAt(after, 0.25, 0.25, -11), background));
    EXPECT_TRUE(view->contacts()->rows().empty());
}

TEST_F(LiveViewWindow, OnAMonitorTurnedAQuarterThePanelsCornerIsDrawnTopRight)
{
    startTurned(90);
    view->open();
    rig.at(100, Report::touches({{0, 0}}));
    rig.step(TouchLiveViewModel::kSampleIntervalMs);
    const QImage image = grab();
    QQuickItem* screen = item("touchPanelScreen");
    ASSERT_TRUE(screen);
    EXPECT_LT(screen->width(), screen->height()) << "the picture stands upright like the display";
    EXPECT_TRUE(near(pixelAt(image, 1, 0, -8, 8), TouchPanelPicture::contactColour(1)));
    EXPECT_FALSE(near(pixelAt(image, 0, 0, 8, 8), TouchPanelPicture::contactColour(1)));
    // The stand is at the monitor's left.
    QQuickItem* stand = item("touchPanelStand");
    ASSERT_TRUE(stand);
    EXPECT_LT(stand->mapToScene(QPointF(stand->width(), 0)).x(), screen->mapToScene(QPointF(0, 0)).x());
}

}  // namespace
