// The settings and feedback controllers as the routes bring them up: their
// toasts reach the toast hub with their type, the settings controller's
// navigation goes through the router, and the feedback controller lives
// exactly as long as its route.
#include "App/app/modules/feedback/feed_back_controller.h"
#include "App/app/modules/settings/settings_controller.h"
#include "App/app/routes/app_router.h"
#include "App/app/routes/route_controllers.h"
#include "App/core/controller_registry.h"
#include "App/shell/toast_hub.h"
#include "App/update/auto_updater.h"
#include "App/utils/device_utils.h"
#include "App/utils/launch_at_startup.h"
#include "App/utils/sp.h"
#include "tests/support/virtual_scheduler.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrix {
namespace {

using Type = ToastHub::ToastType;

class SilentUpdater : public update::AutoUpdater {
public:
    QCoro::Task<void> checkForUpdates(bool) override { co_return; }
    QCoro::Task<void> installUpdate() override { co_return; }
};

void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class RouteControllersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Sp::setStoreFile(dir.filePath("preferences.json"));
        // Offline: the daily check at start stays away from the updater.
        DeviceUtils::setConnectivitySource([] { return ConnectionKinds{}; });
        toasts.setHostPresent(true);
        // The home route registers the settings controller, as the HomeController does.
        RouteControllers::install(router, registry, toasts, [this] {
            registry.put(std::make_unique<SettingsController>(clock, &updater, noHost), false);
        });
        router.start();
        settings = registry.find<SettingsController>();
        ASSERT_NE(settings, nullptr);
    }
    void TearDown() override
    {
        registry.clear();
        DeviceUtils::setConnectivitySource({});
    }

    QTemporaryDir dir;
    VirtualScheduler clock;
    SilentUpdater updater;
    LaunchAtStartup noHost{nullptr};  // every launch-at-login request fails
    ToastHub toasts{clock};
    ControllerRegistry registry;
    AppRouter router{registry};
    SettingsController* settings = nullptr;
};

TEST_F(RouteControllersTest, SettingsToastsReachTheHubWithTheirType)
{
    ASSERT_TRUE(router.toNamed(QStringLiteral("/settings")));
    RouteControllers::connectToShell(*settings, router, toasts);  // tied again: still one toast per request
    const int shown = toasts.serial();
    emit updater.updateNotAvailable();
    QCoro::waitFor(settings->handleUpdateButtonClick());
    EXPECT_EQ(toasts.serial(), shown + 1);
    EXPECT_TRUE(toasts.visible());
    EXPECT_EQ(toasts.type(), Type::success);
    EXPECT_EQ(toasts.message(), QStringLiteral("Already the latest version ") + settings->versionDisplay());

    QCoro::waitFor(settings->setAutoStart(false));
    EXPECT_EQ(toasts.type(), Type::error);
    EXPECT_EQ(toasts.message(), QStringLiteral("Auto start setting failed, please try again"));
}

TEST_F(RouteControllersTest, SettingsToastsAfterTheScreenClosedAreNotShown)
{
    ASSERT_TRUE(router.toNamed(QStringLiteral("/settings")));
    ASSERT_TRUE(router.back());
    QCoro::waitFor(settings->setAutoStart(false));
    EXPECT_FALSE(toasts.visible());
    EXPECT_EQ(registry.find<SettingsController>(), settings) << "it belongs to the home route, which stays";
}

TEST_F(RouteControllersTest, FeedbackOpensWithItsOwnControllerAndSuccessReturnsToSettings)
{
    ASSERT_TRUE(router.toNamed(QStringLiteral("/settings")));
    settings->openFeedback();
    EXPECT_EQ(router.stack(), (QStringList{"/home", "/settings", "/feedback"}));
    QPointer<FeedBackController> feedback = registry.find<FeedBackController>();
    ASSERT_FALSE(feedback.isNull());

    feedback->submit();  // an empty form
    EXPECT_TRUE(toasts.visible());
    EXPECT_EQ(toasts.type(), Type::error);
    EXPECT_EQ(toasts.message(), QStringLiteral("Please describe your issue or suggestion"));

    // What a successful submission asks for last.
    QSignalSpy pops(&router, &AppRouter::popToRequested);
    emit feedback->popUntilRequested(QStringLiteral("/settings"));
    EXPECT_EQ(router.stack(), (QStringList{"/home", "/settings"}));
    ASSERT_EQ(pops.count(), 1);
    EXPECT_EQ(pops.first().first().toInt(), 2);
    EXPECT_FALSE(registry.isRegistered<FeedBackController>());
    EXPECT_EQ(registry.currentRoute(), QStringLiteral("/settings"));
    flushDeletions();
    EXPECT_TRUE(feedback.isNull());
}

TEST_F(RouteControllersTest, LeavingFeedbackReleasesItsControllerAndReturningMakesANewOne)
{
    ASSERT_TRUE(router.toNamed(QStringLiteral("/settings")));
    ASSERT_TRUE(router.toNamed(QStringLiteral("/feedback")));
    QPointer<FeedBackController> first = registry.find<FeedBackController>();
    ASSERT_FALSE(first.isNull());
    first->setFeedbackText(QStringLiteral("draft"));
    ASSERT_TRUE(router.back());
    EXPECT_FALSE(registry.isRegistered<FeedBackController>());
    flushDeletions();
    EXPECT_TRUE(first.isNull());

    ASSERT_TRUE(router.toNamed(QStringLiteral("/feedback")));
    auto* second = registry.find<FeedBackController>();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->feedbackText().isEmpty());
    EXPECT_EQ(registry.find<SettingsController>(), settings);
}

TEST_F(RouteControllersTest, PopUntilARouteNotOnTheStackLeavesNothing)
{
    ASSERT_TRUE(router.toNamed(QStringLiteral("/settings")));
    QSignalSpy pops(&router, &AppRouter::popToRequested);
    EXPECT_FALSE(router.popUntil(QStringLiteral("/language")));
    EXPECT_TRUE(router.popUntil(QStringLiteral("/settings"))) << "already on top";
    EXPECT_EQ(pops.count(), 0);
    EXPECT_EQ(router.stack(), (QStringList{"/home", "/settings"}));
}

}  // namespace
}  // namespace tavrix
