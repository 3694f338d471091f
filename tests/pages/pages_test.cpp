// The settings and feedback pages load from the application's QML module,
// bound to the registry's controllers (as the routes register them), and
// follow their state.

#include "App/app/modules/feedback/feed_back_controller.h"
#include "App/app/modules/settings/settings_controller.h"
#include "App/app/routes/app_router.h"
#include "App/core/controller_registry.h"
#include "App/ui_engine.h"
#include "engine/desktop_session.h"
#include "App/update/auto_updater.h"
#include "App/utils/device_utils.h"
#include "App/utils/launch_at_startup.h"
#include "App/utils/sp.h"
#include "tests/support/virtual_scheduler.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace tavrix;

namespace {

class SilentUpdater : public update::AutoUpdater {
public:
    QCoro::Task<void> checkForUpdates(bool) override { co_return; }
    QCoro::Task<void> installUpdate() override { co_return; }
};

// Whether a visible item under root has this text.
bool showsText(QObject* root, const QString& text)
{
    for (QObject* child : root->findChildren<QObject*>()) {
        if (child->property("text").toString() == text && child->property("visible").toBool())
            return true;
    }
    return false;
}

// A page of the module, with the registry's controllers registered as its
// route registers them; every QML warning is kept.
class PageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Sp::setStoreFile(dir.filePath("preferences.json"));
        // Offline: the settings controller's daily check stays away from the updater.
        DeviceUtils::setConnectivitySource([] { return ConnectionKinds{}; });
        UiEngine::prepare(engine);
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const auto& w : list)
                warnings << w.toString();
        });
    }
    void TearDown() override
    {
        page.reset();
        registry.clear();
        DeviceUtils::setConnectivitySource({});
    }

    QObject* load(const char* file)
    {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/") + file));
        page.reset(component.create());
        EXPECT_TRUE(component.errors().isEmpty()) << component.errorString().toStdString();
        return page.get();
    }

    QTemporaryDir dir;
    SilentUpdater updater;
    LaunchAtStartup noHost{nullptr};
    VirtualScheduler clock;
    ControllerRegistry& registry = ControllerRegistry::instance();
    QQmlEngine engine;
    QStringList warnings;
    std::unique_ptr<QObject> page;
};

}  // namespace

TEST_F(PageTest, SettingsPageFollowsTheUpdateButtonState)
{
    registry.setCurrentRoute(QStringLiteral("/home"));
    auto& controller = registry.put(std::make_unique<SettingsController>(clock, &updater, noHost));
    ASSERT_TRUE(load("settings/SettingsPage.qml"));
    EXPECT_EQ(page->property("controller").value<QObject*>(), &controller);
    // Without a translation loaded, qsTrId shows the key itself.
    EXPECT_TRUE(showsText(page.get(), "check_for_updates"));
    emit updater.updateNotAvailable();
    EXPECT_TRUE(showsText(page.get(), "already_latest_version"));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(PageTest, FeedBackPageShowsTheCounter)
{
    registry.setCurrentRoute(QStringLiteral("/feedback"));
    auto& controller = registry.put(std::make_unique<FeedBackController>());
    ASSERT_TRUE(load("feedback/FeedBackPage.qml"));
    EXPECT_TRUE(showsText(page.get(), "0/300"));
    controller.setFeedbackText("hello");
    EXPECT_TRUE(showsText(page.get(), "5/300"));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(PageTest, FeedBackPageDropsItsControllerWhenTheRouteGoes)
{
    registry.setCurrentRoute(QStringLiteral("/feedback"));
    registry.put(std::make_unique<FeedBackController>()).setFeedbackText("hello");
    ASSERT_TRUE(load("feedback/FeedBackPage.qml"));
    EXPECT_TRUE(showsText(page.get(), "5/300"));
    // The page is still on screen (animating out) when its route is left.
    registry.removeRouteBound(QStringLiteral("/feedback"));
    EXPECT_EQ(page->property("controller").value<QObject*>(), nullptr);
    EXPECT_FALSE(showsText(page.get(), "5/300"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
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

// Under Wayland the home screen says above every page what TAVRIX does on
// that desktop; in an X11 session it says nothing.
TEST(Pages, HomeScreenShowsTheWaylandNoticeOnlyInAWaylandSession)
{
    struct Case {
        const char* sessionType;
        const char* waylandDisplay;
        const char* desktop;
        const char* notice;  // nullptr: none
    };
    for (const Case& c : {Case{"x11", "", "GNOME", nullptr}, Case{"wayland", "", "", "wayland_notice_other"},
                          Case{"x11", "wayland-0", "sway", "wayland_notice_other"},
                          Case{"wayland", "wayland-0", "ubuntu:GNOME", "wayland_notice_gnome"},
                          Case{"wayland", "wayland-0", "KDE", "wayland_notice_plasma"}}) {
        SCOPED_TRACE(std::string(c.sessionType) + " " + c.waylandDisplay + " " + c.desktop);
        qputenv("XDG_SESSION_TYPE", c.sessionType);
        qputenv("WAYLAND_DISPLAY", c.waylandDisplay);
        qputenv("XDG_CURRENT_DESKTOP", c.desktop);
        QQmlEngine engine;
        UiEngine::prepare(engine);
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/home/HomePage.qml")));
        std::unique_ptr<QObject> home(component.create());
        ASSERT_TRUE(home) << component.errorString().toStdString();
        auto* notice = home->findChild<QQuickItem*>(QStringLiteral("sessionNotice"));
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->isVisible(), c.notice != nullptr);
        for (const char* key : {"wayland_notice_other", "wayland_notice_gnome", "wayland_notice_plasma"})
            EXPECT_EQ(showsText(home.get(), qtTrId(key)), c.notice && std::string(c.notice) == key) << key;
    }
    qunsetenv("XDG_CURRENT_DESKTOP");
    qputenv("XDG_SESSION_TYPE", "x11");
    qputenv("WAYLAND_DISPLAY", "");
}
