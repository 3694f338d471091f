// The settings and feedback pages load from the application's QML module,
// bound to real controllers, and follow their state.

#include "App/app/modules/feedback/feed_back_controller.h"
#include "App/app/modules/settings/settings_controller.h"
#include "App/app/routes/app_router.h"
#include "App/core/controller_registry.h"
#include "App/ui_engine.h"
#include "engine/desktop_session.h"
#include "App/update/auto_updater.h"
#include "App/utils/launch_at_startup.h"
#include "tests/support/virtual_scheduler.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>

#include <memory>

using namespace tavrix;

namespace {

class SilentUpdater : public update::AutoUpdater {
public:
    QCoro::Task<void> checkForUpdates(bool) override { co_return; }
    QCoro::Task<void> installUpdate() override { co_return; }
};

std::unique_ptr<QObject> load(QQmlEngine& engine, const char* file, QObject* controller)
{
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/") + file));
    std::unique_ptr<QObject> page(
        component.createWithInitialProperties({{"controller", QVariant::fromValue(controller)}}));
    EXPECT_TRUE(component.errors().isEmpty()) << component.errorString().toStdString();
    return page;
}

// Whether a visible item under root has this text.
bool showsText(QObject* root, const QString& text)
{
    for (QObject* child : root->findChildren<QObject*>()) {
        if (child->property("text").toString() == text && child->property("visible").toBool())
            return true;
    }
    return false;
}

}  // namespace

TEST(Pages, SettingsPageFollowsTheUpdateButtonState)
{
    QQmlEngine engine;
    QStringList warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
        for (const auto& w : list)
            warnings << w.toString();
    });
    SilentUpdater updater;
    LaunchAtStartup noHost(nullptr);
    VirtualScheduler clock;
    SettingsController controller(clock, &updater, noHost);
    controller.setupAutoUpdaterListener();
    auto page = load(engine, "settings/SettingsPage.qml", &controller);
    ASSERT_TRUE(page);
    // Without a translation loaded, qsTrId shows the key itself.
    EXPECT_TRUE(showsText(page.get(), "check_for_updates"));
    emit updater.updateNotAvailable();
    EXPECT_TRUE(showsText(page.get(), "already_latest_version"));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST(Pages, FeedBackPageShowsTheCounter)
{
    QQmlEngine engine;
    FeedBackController controller;
    auto page = load(engine, "feedback/FeedBackPage.qml", &controller);
    ASSERT_TRUE(page);
    EXPECT_TRUE(showsText(page.get(), "0/300"));
    controller.setFeedbackText("hello");
    EXPECT_TRUE(showsText(page.get(), "5/300"));
}

// Every screen of the home page's content area is routed and loads cleanly.
TEST(Pages, EveryHomeScreenIsRoutedAndLoadsWithoutErrorsOrWarnings)
{
    QQmlEngine engine;
    UiEngine::prepare(engine);
    QStringList warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
        for (const auto& w : list)
            warnings << w.toString();
    });
    for (int index : {0, 1, 2, 3}) {
        SCOPED_TRACE(index);
        const QString file = AppRouter::instance().settingsPage(index);
        ASSERT_FALSE(file.isEmpty()) << "no route for this screen";
        QQmlComponent component(&engine, QUrl(file));
        std::unique_ptr<QObject> page(component.create());
        ASSERT_TRUE(page) << component.errorString().toStdString();
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
        warnings.clear();
    }
    ControllerRegistry::instance().clear();
}

// Under Wayland the home screen says above every page what does not work
// there; in an X11 session it says nothing.
TEST(Pages, HomeScreenShowsTheWaylandNoticeOnlyInAWaylandSession)
{
    struct Case {
        const char* sessionType;
        const char* waylandDisplay;
        bool shown;
    };
    for (const Case& c : {Case{"x11", "", false}, Case{"wayland", "", true}, Case{"x11", "wayland-0", true}}) {
        SCOPED_TRACE(std::string(c.sessionType) + " " + c.waylandDisplay);
        qputenv("XDG_SESSION_TYPE", c.sessionType);
        qputenv("WAYLAND_DISPLAY", c.waylandDisplay);
        QQmlEngine engine;
        UiEngine::prepare(engine);
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/home/HomePage.qml")));
        std::unique_ptr<QObject> home(component.create());
        ASSERT_TRUE(home) << component.errorString().toStdString();
        auto* notice = home->findChild<QQuickItem*>(QStringLiteral("sessionNotice"));
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->isVisible(), c.shown);
        EXPECT_EQ(showsText(home.get(), engine::waylandSessionNotice()), c.shown);
    }
    qputenv("XDG_SESSION_TYPE", "x11");
    qputenv("WAYLAND_DISPLAY", "");
}
