// The live touch view against the real touch service (virtual time, the fake
// hidapi, the fake plugin): what it attaches, the contacts of scripted
// gestures, the rate, rotation, the monitor going away, gestures, the copy,
// and the read-only watch under Wayland.

#include "App/app/modules/touch_live_view/touch_live_view_model.h"

#include "App/app/modules/touch_live_view/touch_panel_picture.h"
#include "tests/touch/touch_rig.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

using namespace tavrix;
using namespace tavrix::test;

namespace {

// One look of the view: within it, what arrived is drawn.
constexpr int64_t kLook = TouchLiveViewModel::kSampleIntervalMs;

class LiveView : public testing::Test {
protected:
    TouchRig rig;
    std::unique_ptr<TouchLiveViewModel> view;

    void startConnected(int64_t rotation = 0)
    {
        rig.plugin.displays = {touchDisplayMap(2, 0, 0, 4096, 4096, false, rotation)};
        ASSERT_TRUE(rig.startConnected());
        view = std::make_unique<TouchLiveViewModel>(rig.controller.get(), rig.clock);
    }
    const std::vector<LiveContactListModel::Row>& drawn() const { return view->contacts()->rows(); }
    int openHandles() const { return int(rig.hid.handedOut.size() - rig.hid.closedHandles.size()); }
};

TEST_F(LiveView, NothingIsAttachedToTheTouchPathUnlessTheViewIsOpen)
{
    startConnected();
    EXPECT_EQ(rig.controller->liveSamples(), nullptr);
    view->open();
    EXPECT_TRUE(view->isOpen());
    EXPECT_EQ(rig.controller->liveSamples(), view->samples());
    view->close();
    EXPECT_EQ(rig.controller->liveSamples(), nullptr);
    view->open();
    view.reset();
    EXPECT_EQ(rig.controller->liveSamples(), nullptr) << "a view going away open detaches too";
    rig.at(100, Report::touches({{100, 100}}));
    EXPECT_TRUE(rig.controller->isConnected());
}

TEST_F(LiveView, ATwoFingerGestureIsDrawnAsItArrivesAndFadesWhenLifted)
{
    startConnected();
    view->open();
    rig.at(100, Report::touches({{1024, 1024}}));  // the first finger lands a report early
    rig.at(108, Report::touches({{1024, 1024}, {3072, 2048}}));
    rig.at(116, Report::touches({{1100, 1024}, {3148, 2048}}));
    rig.step(kLook);
    ASSERT_EQ(drawn().size(), 2u);
    EXPECT_EQ(drawn()[0].id, 1);
    EXPECT_DOUBLE_EQ(drawn()[0].px, 1100.0 / 4096);
    EXPECT_DOUBLE_EQ(drawn()[0].py, 0.25);
    EXPECT_EQ(drawn()[0].colour, TouchPanelPicture::contactColour(1));
    EXPECT_EQ(drawn()[1].id, 2);
    EXPECT_DOUBLE_EQ(drawn()[1].py, 0.5);
    EXPECT_NE(drawn()[1].colour, drawn()[0].colour);
    EXPECT_TRUE(drawn()[0].down && drawn()[1].down);

    rig.at(200, Report::touches({{3148, 2048}}));  // they lift a report apart
    rig.at(208, Report::none());
    rig.step(kLook);
    ASSERT_EQ(drawn().size(), 2u);
    EXPECT_FALSE(drawn()[0].down);
    EXPECT_GT(drawn()[0].opacity, 0.0);
    rig.stepTo(208 + LiveContactTracker::kFadeMs + kLook);
    EXPECT_TRUE(drawn().empty());
}

TEST_F(LiveView, TheViewSamplesAtItsOwnPaceNotOncePerReport)
{
    startConnected();
    view->open();
    QSignalSpy updates(view->contacts(), &QAbstractItemModel::dataChanged);
    QSignalSpy resets(view->contacts(), &QAbstractItemModel::modelReset);
    // A finger moving for half a second, a report on every 1 ms poll.
    for (int t = 100; t < 600; ++t)
        rig.at(t, Report::touches({{1000 + t, 1000}}));
    const int samplesInTheTime = int(500 / TouchLiveViewModel::kSampleIntervalMs) + 1;
    EXPECT_LE(updates.count() + resets.count(), samplesInTheTime);
    EXPECT_GE(updates.count(), samplesInTheTime - 2) << "the dot follows the finger while it moves";
    EXPECT_EQ(view->samples()->reportRate(rig.clock.nowMs()), 500) << "every report was kept";
    EXPECT_GE(view->reportRate(), 500 - kLook) << "as of the view's last look";
}

TEST_F(LiveView, ReportRateIsTheReportsOfTheLastSecond)
{
    startConnected();
    view->open();
    for (int t = 1000; t < 3000; t += 8)
        rig.at(t, Report::touches({{2000, 2000}}));
    rig.stepTo(3000 + TouchLiveViewModel::kSampleIntervalMs);
    EXPECT_GT(view->reportRate(), 0);
    EXPECT_LE(view->reportRate(), 125);
    rig.stepTo(2992 + 999);
    EXPECT_EQ(view->samples()->reportRate(rig.clock.nowMs()), 1) << "only the last report is under a second old";
    rig.step(TouchLiveViewModel::kSampleIntervalMs);
    EXPECT_EQ(view->reportRate(), 0);
    EXPECT_EQ(view->reportRateText(), QStringLiteral("touch_live_rate_value"));
}

TEST_F(LiveView, AMonitorPulledOutMidGestureClearsItsContactsAtOnce)
{
    startConnected();
    view->open();
    rig.at(100, Report::touches({{1000, 1000}, {2000, 1000}}));
    rig.step(kLook);
    ASSERT_EQ(drawn().size(), 2u);
    rig.unplug();
    rig.step(5);
    ASSERT_FALSE(rig.controller->isConnected());
    EXPECT_TRUE(drawn().empty()) << "no fade: the fingers were never seen lifting";
    rig.step(kLook);
    EXPECT_TRUE(drawn().empty());
    EXPECT_TRUE(view->recentTrace().contains(QStringLiteral("monitor lost")));
    EXPECT_EQ(view->statusText(), QStringLiteral("touch_live_not_connected"));

    // Plugged back in, the view keeps drawing what the service reads.
    rig.replug();
    rig.step(3100);
    ASSERT_TRUE(rig.controller->isConnected());
    rig.at(rig.clock.nowMs() + 1, Report::touches({{500, 500}}));
    rig.step(kLook);
    ASSERT_EQ(drawn().size(), 1u);
    EXPECT_EQ(view->statusText(), QStringLiteral("touch_live_hint"));
}

TEST_F(LiveView, ContactsAreDrawnOnTheTurnedPanel)
{
    startConnected(90);
    view->open();
    EXPECT_EQ(view->rotation(), 90);
    EXPECT_DOUBLE_EQ(view->panelAspect(), 1.0);
    EXPECT_LT(view->stand().right(), 0.01) << "turned clockwise, the stand is at the left";
    rig.at(100, Report::touches({{0, 0}, {1024, 4096}}));
    rig.step(kLook);
    ASSERT_EQ(drawn().size(), 2u);
    EXPECT_EQ(QPointF(drawn()[0].px, drawn()[0].py), QPointF(1, 0));
    EXPECT_EQ(QPointF(drawn()[1].px, drawn()[1].py), QPointF(0, 0.25));
    // Turned again while open: the next sample follows.
    rig.plugin.displays = {touchDisplayMap(2, 0, 0, 4096, 4096, false, 180)};
    rig.step(3000);
    EXPECT_EQ(view->rotation(), 180);
    EXPECT_EQ(QPointF(drawn()[0].px, drawn()[0].py), QPointF(1, 1));
}

TEST_F(LiveView, GesturesAreListedNewestFirstAndCopiedWithTheReports)
{
    startConnected();
    view->recordGesture(QStringLiteral("ignored"), QStringLiteral("closed"));
    view->open();
    rig.at(100, Report::touches({{1000, 1000}, {2000, 1000}}));
    view->recordGesture(QStringLiteral("two-finger-scroll"), QStringLiteral("scroll-down"));
    for (int i = 0; i < TouchLiveViewModel::kGestureLines; ++i)
        view->recordGesture(QStringLiteral("tap"), QStringLiteral("click %1").arg(i));
    rig.step(kLook);
    ASSERT_EQ(view->gestureLines().size(), TouchLiveViewModel::kGestureLines);
    EXPECT_EQ(view->gestureLines().first(),
              QStringLiteral("tap → click %1").arg(TouchLiveViewModel::kGestureLines - 1));
    EXPECT_EQ(view->gestureLines().last(), QStringLiteral("tap → click 0"));

    const QString trace = view->recentTrace();
    EXPECT_FALSE(trace.contains(QStringLiteral("ignored")));
    EXPECT_TRUE(trace.contains(QStringLiteral("  +0.000  report   1:(1000,1000) 2:(2000,1000)\n"
                                              "  +0.000  gesture  two-finger-scroll -> scroll-down\n")))
        << trace.toStdString();
    view->copyRecent();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), trace);
}

TEST_F(LiveView, TheTouchServicesOwnGesturesAreListedAndCopied)
{
    startConnected();
    view->open();
    rig.at(100, Report::touches({{1000, 2000}, {2000, 2000}}));
    rig.at(120, Report::touches({{1000, 1900}, {2000, 1900}}));
    rig.at(140, Report::none());
    rig.step(kLook);
    ASSERT_EQ(view->gestureLines().size(), 1);
    EXPECT_TRUE(view->gestureLines().first().startsWith(QStringLiteral("two-finger scroll up → scrollWheel")))
        << view->gestureLines().first().toStdString();
    EXPECT_TRUE(view->recentTrace().contains(QStringLiteral("gesture  two-finger scroll up -> scrollWheel")))
        << view->recentTrace().toStdString();
}

TEST_F(LiveView, WithoutATouchServiceTheViewSaysSoAndDrawsNothing)
{
    TouchLiveViewModel lonely(nullptr, rig.clock);
    lonely.open();
    rig.step(100);
    EXPECT_EQ(lonely.statusText(), QStringLiteral("touch_live_no_service"));
    EXPECT_TRUE(lonely.contacts()->rows().empty());
}

// ---- under Wayland ----

class WaylandLiveView : public LiveView {
protected:
    void SetUp() override
    {
        rig.addTouchInterface();
        rig.start(/*compositorHandlesTouch=*/true);
        ASSERT_FALSE(rig.controller->isConnected());
        ASSERT_EQ(openHandles(), 0);
        view = std::make_unique<TouchLiveViewModel>(rig.controller.get(), rig.clock);
    }
};

TEST_F(WaylandLiveView, TheShownViewReadsTheInterfaceItselfAndPostsNothing)
{
    view->open();
    EXPECT_EQ(openHandles(), 1);
    EXPECT_EQ(rig.controller->liveSamples(), nullptr) << "the service is not asked to read";
    EXPECT_EQ(view->statusText(), QStringLiteral("touch_live_watch_only"));
    EXPECT_EQ(view->gesturePlaceholder(), QStringLiteral("touch_live_gestures_desktop"));
    rig.at(100, Report::touches({{2048, 2048}}));
    rig.at(108, Report::touches({{2048, 2048}, {1024, 1024}}));
    rig.at(116, Report::touches({{2100, 2048}, {1100, 1024}}));
    rig.at(124, Report::none());
    rig.step(200);
    EXPECT_EQ(view->samples()->reports().size(), 4u);
    EXPECT_EQ(rig.plugin.inputMethods(), std::vector<std::string>{}) << "no gesture, no pointer, no key";
    view->close();
    EXPECT_EQ(openHandles(), 0);
}

TEST_F(WaylandLiveView, AnUnpluggedMonitorClearsTheViewWhichTriesAgainWhileShown)
{
    view->open();
    rig.at(100, Report::touches({{2048, 2048}}));
    rig.step(kLook);
    ASSERT_EQ(drawn().size(), 1u);
    rig.unplug();
    rig.step(5);
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(openHandles(), 0);
    EXPECT_EQ(view->statusText(), QStringLiteral("touch_live_cannot_read"));
    rig.replug();
    rig.step(TouchLiveViewModel::kReopenIntervalMs);
    EXPECT_EQ(openHandles(), 1);
    EXPECT_EQ(view->statusText(), QStringLiteral("touch_live_watch_only"));
    rig.at(rig.clock.nowMs() + 1, Report::touches({{100, 100}}));
    rig.step(kLook);
    EXPECT_EQ(drawn().size(), 1u);
    view.reset();
    EXPECT_EQ(openHandles(), 0);
}

TEST_F(WaylandLiveView, NoMonitorYetIsTriedAgainUntilTheViewCloses)
{
    rig.unplug();
    view->open();
    EXPECT_EQ(view->statusText(), QStringLiteral("touch_live_cannot_read"));
    const int enumerations = rig.hid.enumerateCalls;
    rig.step(TouchLiveViewModel::kReopenIntervalMs);
    EXPECT_GT(rig.hid.enumerateCalls, enumerations);
    view->close();
    const int afterClose = rig.hid.enumerateCalls;
    rig.step(3 * TouchLiveViewModel::kReopenIntervalMs);
    EXPECT_EQ(rig.hid.enumerateCalls, afterClose) << "a closed view looks for nothing";
}

}  // namespace
