// The shell's dialogs are built the first time they are asked for and kept:
// none exists before, a question asked before its dialog is built is shown
// once it is and answered from it, and a close asked while the window's
// first screen is still being built ends in the same question.
#include "App/shell/app_tray_manager.h"
#include "App/shell/complete_screen_presenter.h"
#include "App/shell/dialog_hub.h"
#include "App/ui_engine.h"
#include "engine/local_messenger.h"
#include "tests/support/virtual_scheduler.h"

#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace tavrix {
namespace {

constexpr const char* kLayer = R"(
import QtQuick
import Tavrix
Item {
    ShellDialogs { anchors.fill: parent }
}
)";

// The dialogs are built on the QML loader thread.
bool waitUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

QQuickItem* findIn(QQuickView& view, const char* name)
{
    QQuickItem* root = view.rootObject();
    return root ? root->findChild<QQuickItem*>(QLatin1String(name)) : nullptr;
}

// Loader.Loading is 2; an item still being built may be in the tree already.
bool anyLoading(QQuickView& view)
{
    const QList<QQuickItem*> items = view.rootObject()->findChildren<QQuickItem*>();
    return std::any_of(items.begin(), items.end(), [](QQuickItem* item) {
        return item->inherits("QQuickLoader") && item->property("status").toInt() == 2;
    });
}

// Built and shown.
bool shown(QQuickView& view, const char* name)
{
    QQuickItem* item = findIn(view, name);
    return item && !anyLoading(view) && item->isVisible();
}

QCoro::Task<void> askClose(std::optional<CloseDialogResult>& answer)
{
    answer = co_await DialogHub::instance().showCloseDialog();
}

struct CloseQuestion {
    std::optional<CloseDialogResult> answer;
    std::optional<QCoro::Task<void>> task;
};

class ShellDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiEngine::prepare(*view.engine());
        view.resize(1200, 800);
        view.setResizeMode(QQuickView::SizeRootObjectToView);
    }
    void TearDown() override
    {
        hub.abandonCloseDialog();
        hub.closeAbout();
        QCoreApplication::processEvents();
    }
    void showLayer()
    {
        QQmlComponent component(view.engine());
        component.setData(kLayer, QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/ShellDialogsTest.qml")));
        auto* root = qobject_cast<QQuickItem*>(component.create());
        ASSERT_TRUE(root) << component.errorString().toStdString();
        view.setContent(component.url(), nullptr, root);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    VirtualScheduler clock;  // the presenter's, which the view owns
    // The layer's loaders not idle (Loader.Null is 0).
    int dialogsBuiltOrBuilding() const
    {
        int count = 0;
        for (QQuickItem* item : view.rootObject()->findChildren<QQuickItem*>())
            count += item->inherits("QQuickLoader") && item->property("status").toInt() != 0;
        return count;
    }

    QQuickView view;
    DialogHub& hub = DialogHub::instance();
};

// What asks for a dialog, what ends it, and the card it shows.
struct DialogCase {
    const char* name;
    const char* card;
    std::function<std::shared_ptr<void>()> ask;  // keeps what the question needs while it is open
    std::function<void()> dismiss;
    std::function<bool()> open;
    friend void PrintTo(const DialogCase& dialog, std::ostream* out) { *out << dialog.name; }
};

class EachShellDialog : public ShellDialogsTest, public ::testing::WithParamInterface<DialogCase> {
protected:
    static void dismiss(const DialogCase& dialog)
    {
        dialog.dismiss();
        // The question's end reaches its asker through the event loop.
        QCoreApplication::processEvents();
    }
};

TEST_P(EachShellDialog, IsBuiltWhenFirstAskedShownOnceBuiltAndKeptForTheNextTime)
{
    const DialogCase& dialog = GetParam();
    showLayer();
    EXPECT_EQ(dialogsBuiltOrBuilding(), 0) << "nobody asked for either yet";

    auto question = dialog.ask();
    EXPECT_TRUE(dialog.open()) << "asked before the dialog exists";
    ASSERT_TRUE(waitUntil([&] { return shown(view, dialog.card); }));
    QQuickItem* card = findIn(view, dialog.card);

    dismiss(dialog);
    EXPECT_FALSE(card->isVisible());
    question = dialog.ask();
    EXPECT_TRUE(card->isVisible()) << "the second time at once";
    EXPECT_EQ(findIn(view, dialog.card), card) << "kept, not built again";
    dismiss(dialog);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EachShellDialog,
                         ::testing::Values(DialogCase{"CloseQuestion", "closeDialogCard",
                                                      [] {
                                                          auto question = std::make_shared<CloseQuestion>();
                                                          question->task.emplace(askClose(question->answer));
                                                          return std::shared_ptr<void>(question);
                                                      },
                                                      [] { DialogHub::instance().abandonCloseDialog(); },
                                                      [] { return DialogHub::instance().closeDialogOpen(); }},
                                           DialogCase{"About", "aboutCard",
                                                      [] {
                                                          DialogHub::instance().showAbout();
                                                          return std::shared_ptr<void>();
                                                      },
                                                      [] { DialogHub::instance().closeAbout(); },
                                                      [] { return DialogHub::instance().aboutOpen(); }}),
                         [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

TEST_F(ShellDialogsTest, ACloseQuestionAskedBeforeItsDialogIsBuiltIsAnsweredFromItsButtons)
{
    showLayer();
    std::optional<CloseDialogResult> answer;
    auto question = askClose(answer);
    ASSERT_TRUE(waitUntil([&] { return shown(view, "closeExit"); }));
    // Its layouts place the buttons on the frames after the one that built them.
    ASSERT_TRUE(QQuickTest::qWaitForPolish(&view));
    QQuickItem* exit = findIn(view, "closeExit");
    const QPointF centre = exit->mapToScene(QPointF(exit->width() / 2, exit->height() / 2));
    QTest::mouseClick(&view, Qt::LeftButton, {}, centre.toPoint());
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->action, CloseAction::exitApp);
    EXPECT_FALSE(answer->doNotRemind);
    EXPECT_FALSE(hub.closeDialogOpen());
}

// The window's close button pressed while its first screen is still being
// built: the presenter holds the close and asks it again once the root is
// in; the tray's close handling then asks the question, whose dialog is
// built only then.
TEST_F(ShellDialogsTest, ACloseDuringStartIsAskedWithTheDialogBuiltForIt)
{
    struct AskingSettings : ExitSettings {
        ExitAction exitAction() const override { return ExitAction::askUser; }
        QCoro::Task<void> setExitAction(ExitAction) override { co_return; }
    } settings;
    engine::LocalMessengerPair pair;
    AppTrayManager tray{clock};
    tray.setExitSettingsSource([&settings] { return &settings; });
    tray.initialize(&view, &pair.second());

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("Root.qml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kLayer);
    file.close();
    CompleteScreenPresenter::present(view, QUrl::fromLocalFile(file.fileName()), clock);

    QCloseEvent early;
    QCoreApplication::sendEvent(&view, &early);
    EXPECT_FALSE(early.isAccepted());
    EXPECT_FALSE(hub.closeDialogOpen()) << "held: there is no root to ask it in yet";

    ASSERT_TRUE(waitUntil([&] { return shown(view, "closeDialogCard"); }));
    EXPECT_TRUE(hub.closeDialogOpen());
    EXPECT_TRUE(tray.isHandlingClose());
    EXPECT_TRUE(view.isVisible());
    hub.answerCloseDialog(DialogHub::Answer::Cancel);
    QCoreApplication::processEvents();
    clock.runUntilIdle();
    EXPECT_FALSE(tray.isHandlingClose());
}

}  // namespace
}  // namespace tavrix
