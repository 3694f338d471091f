// The close button's decision on a real window: the exit setting, the close
// dialog with "不再提示", a second click while it asks, the tray's exit, the
// tray menu's first label following the window, and the dock click.
#include "App/shell/app_tray_manager.h"
#include "App/shell/dialog_hub.h"
#include "App/shell/window_placement.h"
#include "engine/local_messenger.h"
#include "engine/method_channel.h"
#include "tests/support/virtual_scheduler.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QQuickView>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tavrix {
namespace {

using Answer = DialogHub::Answer;

class MemoryExitSettings : public ExitSettings {
public:
    ExitAction value = ExitAction::askUser;
    int saves = 0;
    ExitAction exitAction() const override { return value; }
    QCoro::Task<void> setExitAction(ExitAction action) override
    {
        value = action;
        ++saves;
        co_return;
    }
};

class WindowCloseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hub.setHostPresent(true);
        tray.setExitSettingsSource([this] { return &settings; });
        tray.initialize(&window, &pair.second());
        settle();
    }
    void TearDown() override
    {
        hub.abandonCloseDialog();
        hub.closeAbout();
        settle();
    }

    // What the window system sends when the user clicks the close button.
    bool clickClose()
    {
        QCloseEvent event;
        QCoreApplication::sendEvent(&window, &event);
        settle();
        return event.isAccepted();
    }
    void answer(Answer answer, bool doNotRemind)
    {
        ASSERT_TRUE(hub.closeDialogOpen());
        hub.setDoNotRemind(doNotRemind);
        hub.answerCloseDialog(answer);
        settle();
    }
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            clock.runUntilIdle();
        }
    }
    bool minimized() const { return window.windowState() == Qt::WindowMinimized; }
    QString firstMenuLabel() const { return tray.menuEntries().first().second; }

    VirtualScheduler clock;
    engine::LocalMessengerPair pair;
    QQuickView window;
    AppTrayManager tray{clock};
    MemoryExitSettings settings;
    DialogHub& hub = DialogHub::instance();
};

TEST_F(WindowCloseTest, StartsShownWithTheWindowOptions)
{
    EXPECT_TRUE(tray.isInitialized());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.title(), QStringLiteral("TAVRIX"));
    EXPECT_EQ(window.size(), QSize(1200, 800));
    EXPECT_EQ(window.minimumSize(), QSize(800, 600));
    EXPECT_EQ(firstMenuLabel(), QStringLiteral("Hide Window"));
    const auto entries = tray.menuEntries();
    ASSERT_EQ(entries.size(), 5);
    EXPECT_EQ(entries[2], std::make_pair(QStringLiteral("about"), QStringLiteral("About TAVRIX Touch")));
    EXPECT_EQ(entries[4], std::make_pair(QStringLiteral("exit"), QStringLiteral("Quit")));
    EXPECT_TRUE(entries[1].first.isEmpty() && entries[3].first.isEmpty()) << "separators";
}

TEST_F(WindowCloseTest, AskMinimiseWithDoNotRemindHidesAndTheNextCloseDoesNotAsk)
{
    EXPECT_FALSE(clickClose()) << "the close button never closes the window itself";
    ASSERT_TRUE(hub.closeDialogOpen());
    EXPECT_TRUE(window.isVisible());

    answer(Answer::MinimizeToTray, true);
    EXPECT_EQ(settings.value, ExitAction::minimizeToTray);
    EXPECT_EQ(settings.saves, 1);
    // No tray under the offscreen platform: hiding minimises, so the window stays reachable.
    EXPECT_FALSE(tray.hasTray());
    EXPECT_TRUE(minimized());
    EXPECT_FALSE(tray.isWindowVisible());
    EXPECT_EQ(firstMenuLabel(), QStringLiteral("Show Window"));
    EXPECT_FALSE(tray.isHandlingClose());

    window.showNormal();
    settle();
    clickClose();
    EXPECT_FALSE(hub.closeDialogOpen()) << "remembered: no question";
    EXPECT_TRUE(minimized());
}

TEST_F(WindowCloseTest, CancelWithDoNotRemindSavesNothingAndTheWindowStays)
{
    clickClose();
    answer(Answer::Cancel, true);
    EXPECT_EQ(settings.saves, 0);
    EXPECT_EQ(settings.value, ExitAction::askUser);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(minimized());
    EXPECT_TRUE(tray.isWindowVisible());
    EXPECT_FALSE(tray.isHandlingClose());
}

TEST_F(WindowCloseTest, ASecondCloseWhileTheDialogAsksIsIgnored)
{
    clickClose();
    ASSERT_TRUE(tray.isHandlingClose());
    EXPECT_FALSE(clickClose());
    answer(Answer::Cancel, false);
    EXPECT_FALSE(hub.closeDialogOpen()) << "the second click started no second question";
    EXPECT_FALSE(tray.isHandlingClose());
}

TEST_F(WindowCloseTest, ExitAppSettingQuitsAndStopsIntercepting)
{
    settings.value = ExitAction::exitApp;
    QSignalSpy quit(&tray, &AppTrayManager::quitRequested);
    clickClose();
    EXPECT_EQ(quit.count(), 1);
    EXPECT_FALSE(hub.closeDialogOpen());
}

TEST_F(WindowCloseTest, AskAnsweredExitQuitsAndRemembersWhenAsked)
{
    QSignalSpy quit(&tray, &AppTrayManager::quitRequested);
    clickClose();
    answer(Answer::ExitApp, true);
    EXPECT_EQ(quit.count(), 1);
    EXPECT_EQ(settings.value, ExitAction::exitApp);
}

TEST_F(WindowCloseTest, TrayExitQuitsWhateverTheSetting)
{
    settings.value = ExitAction::minimizeToTray;
    QSignalSpy quit(&tray, &AppTrayManager::quitRequested);
    tray.onTrayMenuItemClick(QStringLiteral("exit"));
    EXPECT_EQ(quit.count(), 1);
}

TEST_F(WindowCloseTest, WithoutTheSettingsControllerTheDialogStillAsks)
{
    tray.setExitSettingsSource({});
    clickClose();
    EXPECT_TRUE(hub.closeDialogOpen());
    answer(Answer::Cancel, false);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(tray.isHandlingClose());

    // Tray exit without the settings falls back to the plain exit, and still quits.
    QSignalSpy quit(&tray, &AppTrayManager::quitRequested);
    tray.onTrayMenuItemClick(QStringLiteral("exit"));
    EXPECT_EQ(quit.count(), 1);
}

TEST_F(WindowCloseTest, MinimisingTurnsTheFirstEntryToShowAndSelectingItRestores)
{
    window.showMinimized();
    settle();
    EXPECT_EQ(firstMenuLabel(), QStringLiteral("Show Window"));
    tray.onTrayMenuItemClick(QStringLiteral("show_window"));
    settle();
    EXPECT_FALSE(minimized());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(firstMenuLabel(), QStringLiteral("Hide Window"));
    EXPECT_FALSE(window.flags().testFlag(Qt::WindowStaysOnTopHint)) << "on top only for the moment of showing";
}

TEST_F(WindowCloseTest, LeftClickOnTheIconWithTheWindowShownHidesIt)
{
    tray.onTrayIconMouseDown();
    settle();
    EXPECT_FALSE(tray.isWindowVisible());
    EXPECT_EQ(firstMenuLabel(), QStringLiteral("Show Window"));
}

TEST_F(WindowCloseTest, AboutShowsTheWindowThenTheDialog)
{
    tray.hideWindow();
    settle();
    tray.onTrayMenuItemClick(QStringLiteral("about"));
    settle();
    EXPECT_TRUE(tray.isWindowVisible());
    EXPECT_TRUE(hub.aboutOpen());
}

TEST_F(WindowCloseTest, DockClickShowsTheWindowAndUnknownMethodsAreNotImplemented)
{
    tray.hideWindow();
    settle();
    engine::MethodChannel dock(pair.first(), AppTrayManager::kDockClickChannel);
    std::optional<engine::MethodResult> reply;
    dock.invokeMethod("showWindow", {}, [&](engine::MethodResult r) { reply = std::move(r); });
    pair.deliverAll();
    settle();
    ASSERT_TRUE(reply && reply->isSuccess());
    EXPECT_TRUE(tray.isWindowVisible());
    EXPECT_FALSE(minimized());

    reply.reset();
    dock.invokeMethod("hideEverything", {}, [&](engine::MethodResult r) { reply = std::move(r); });
    pair.deliverAll();
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->isNotImplemented());
}

}  // namespace
}  // namespace tavrix

namespace {

// Where the window opens on a screen's free area: 1200 × 800 where it fits,
// else the area itself down to the minimum, the title bar never above or
// left of the area.
struct PlacementCase {
    const char* name;
    QRect available;
    QRect expected;
};

class WindowPlacement : public testing::TestWithParam<PlacementCase> { };

TEST_P(WindowPlacement, FitsTheScreensFreeArea)
{
    EXPECT_EQ(tavrix::windowFrameOn(GetParam().available), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WindowPlacement,
    testing::Values(PlacementCase{"FullHdCentred", QRect(0, 0, 1920, 1080), QRect(360, 140, 1200, 800)},
                    PlacementCase{"ExactlyThePreferredSize", QRect(0, 0, 1200, 800), QRect(0, 0, 1200, 800)},
                    PlacementCase{"SvgaTakesTheWholeArea", QRect(0, 0, 800, 600), QRect(0, 0, 800, 600)},
                    PlacementCase{"PanelAboveShortensIt", QRect(0, 32, 1280, 768), QRect(40, 32, 1200, 768)},
                    PlacementCase{"SmallerThanTheMinimumStartsAtTheCorner", QRect(0, 27, 640, 453),
                                  QRect(0, 27, 800, 600)},
                    PlacementCase{"SecondScreenRightOfTheFirst", QRect(1920, 0, 1366, 768), QRect(2003, 0, 1200, 768)}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

}  // namespace
