// The settings controller in virtual time, with the host's launch-at-login
// channel answered over a local messenger pair and a scripted update framework.

#include "App/app/modules/settings/settings_controller.h"
#include "App/update/auto_updater.h"
#include "App/utils/device_utils.h"
#include "App/utils/launch_at_startup.h"
#include "App/utils/log.h"
#include "App/utils/sp.h"
#include "engine/local_messenger.h"
#include "engine/method_channel.h"
#include "tests/support/virtual_scheduler.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavrix;
using Status = SettingsController::UpdateStatus;

namespace {

constexpr int64_t kMinute = 60 * 1000;
constexpr int64_t kHour = 60 * kMinute;

// An update framework whose requests are recorded and may fail.
class ScriptedUpdater : public update::AutoUpdater {
public:
    QCoro::Task<void> checkForUpdates(bool inBackground) override
    {
        checks.append(inBackground);
        if (!checkFailure.isEmpty())
            throw update::UpdateError(checkFailure.toStdString());
        co_return;
    }
    QCoro::Task<void> installUpdate() override
    {
        ++installs;
        if (!installFailure.isEmpty())
            throw update::UpdateError(installFailure.toStdString());
        co_return;
    }
    QList<bool> checks;
    int installs = 0;
    QString checkFailure;
    QString installFailure;
};

// The host side of "launch_at_startup": a login-item flag, every call recorded.
struct FakeHost {
    explicit FakeHost(engine::BinaryMessenger& messenger) : channel(messenger, "launch_at_startup")
    {
        channel.setMethodCallHandler([this](const engine::MethodCall& call, engine::MethodResponder responder) {
            calls.append(QString::fromStdString(call.method));
            if (failing) {
                responder.error("LOGIN_ITEM", "refused");
                return;
            }
            if (call.method == "launchAtStartupIsEnabled") {
                responder.success(loginItem);
            } else if (call.method == "launchAtStartupSetEnabled") {
                const engine::EncodableMap* map = call.arguments.toMap();
                const engine::EncodableValue* value = map ? map->find("setEnabledValue") : nullptr;
                loginItem = value && value->toBool().value_or(false);
                calls.last() += loginItem ? "(true)" : "(false)";
                responder.success();
            } else {
                responder.notImplemented();
            }
        });
    }
    engine::MethodChannel channel;
    QStringList calls;
    bool loginItem = false;
    bool failing = false;
};

class SettingsControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Scheduler::setInstance(&clock);
        Sp::setStoreFile(dir.filePath("preferences.json"));
        setOnline(true);
    }
    void TearDown() override
    {
        DeviceUtils::setConnectivitySource({});
        Scheduler::setInstance(nullptr);
    }

    static void setOnline(bool online)
    {
        DeviceUtils::setConnectivitySource([online] {
            return online ? ConnectionKinds{ConnectionKind::ethernet} : ConnectionKinds{ConnectionKind::vpn};
        });
    }
    int64_t nowMs() const { return clock.wallClock().toMSecsSinceEpoch(); }
    void notFirstLaunch() { ASSERT_TRUE(QCoro::waitFor(Sp::setBool(PrefKeys::isFirstLaunch, false))); }
    void start() { QCoro::waitFor(controller.initializeData()); }
    QStringList toastTexts() const
    {
        QStringList texts;
        for (const auto& call : toasts)
            texts << call[1].toString();
        return texts;
    }

    QTemporaryDir dir;
    VirtualScheduler clock;
    engine::LocalMessengerPair pair;
    FakeHost host{pair.second()};
    LaunchAtStartup launchAtStartup{&pair.first()};
    ScriptedUpdater updater;
    SettingsController controller{clock, &updater, launchAtStartup};
    QSignalSpy toasts{&controller, &SettingsController::toastRequested};
};

}  // namespace

TEST_F(SettingsControllerTest, FirstLaunchEnablesLaunchAtLoginOnce)
{
    start();
    EXPECT_EQ(host.calls, (QStringList{"launchAtStartupIsEnabled", "launchAtStartupSetEnabled(true)"}));
    EXPECT_TRUE(controller.isAutoStartEnabled());
    EXPECT_EQ(QCoro::waitFor(Sp::getBool(PrefKeys::isFirstLaunch)), false);
    EXPECT_EQ(controller.appVersion(), "1.0.0");
    EXPECT_EQ(controller.versionDisplay(), "v1.0.0");
    // No check was ever made: the daily one runs, as a foreground check.
    EXPECT_EQ(updater.checks, QList<bool>{false});
    EXPECT_EQ(QCoro::waitFor(Sp::getInt(PrefKeys::lastUpdateCheckTime)), nowMs());
}

TEST_F(SettingsControllerTest, FirstLaunchWithARefusingHostShowsTheSwitchOff)
{
    host.failing = true;
    start();
    EXPECT_FALSE(controller.isAutoStartEnabled());
    EXPECT_EQ(QCoro::waitFor(Sp::getBool(PrefKeys::isFirstLaunch)), false);
}

TEST_F(SettingsControllerTest, LaterLaunchesShowTheHostsState)
{
    notFirstLaunch();
    ASSERT_TRUE(QCoro::waitFor(Sp::setInt(PrefKeys::exitAction, 2)));
    start();
    EXPECT_EQ(host.calls, QStringList{"launchAtStartupIsEnabled"});
    EXPECT_FALSE(controller.isAutoStartEnabled());
    EXPECT_EQ(controller.exitAction(), ExitAction::exitApp);
}

struct DailyCase {
    const char* name;
    int64_t sinceLastCheckMs;
    bool checks;
};

class DailyCheck : public SettingsControllerTest, public ::testing::WithParamInterface<DailyCase> { };

TEST_P(DailyCheck, RunsOnlyAfterTwentyFourWholeHours)
{
    notFirstLaunch();
    const int64_t last = nowMs() - GetParam().sinceLastCheckMs;
    ASSERT_TRUE(QCoro::waitFor(Sp::setInt(PrefKeys::lastUpdateCheckTime, last)));
    start();
    EXPECT_EQ(updater.checks.size(), GetParam().checks ? 1 : 0);
    EXPECT_EQ(QCoro::waitFor(Sp::getInt(PrefKeys::lastUpdateCheckTime)), GetParam().checks ? nowMs() : last);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DailyCheck,
    ::testing::Values(DailyCase{"OneHourAgo", kHour, false},
                      DailyCase{"TwentyThreeHoursFiftyNineMinutesAgo", 24 * kHour - kMinute, false},
                      DailyCase{"OneMillisecondShortOfADay", 24 * kHour - 1, false},
                      DailyCase{"ExactlyADayAgo", 24 * kHour, true}, DailyCase{"TwoDaysAgo", 48 * kHour, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsControllerTest, LogSaysHowManyHoursRemainUntilTheNextCheck)
{
    notFirstLaunch();
    ASSERT_TRUE(QCoro::waitFor(Sp::setInt(PrefKeys::lastUpdateCheckTime, nowMs() - (24 * kHour - kMinute))));
    const QString logDir = dir.filePath("log");
    ASSERT_TRUE(QDir().mkpath(logDir));
    Log::initFileLog(logDir);
    start();
    Log::shutdown();
    QFile file(logDir + "/log_0.log");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(log.contains("⏰ 距离下次自动检测还有 1 小时")) << log.toStdString();
    EXPECT_FALSE(log.contains("📅 触发每日自动检测更新"));
}

TEST_F(SettingsControllerTest, OfflineAtStartSkipsTheCheckAndKeepsTheTime)
{
    notFirstLaunch();
    setOnline(false);
    start();
    EXPECT_TRUE(updater.checks.isEmpty());
    EXPECT_EQ(QCoro::waitFor(Sp::getInt(PrefKeys::lastUpdateCheckTime)), std::nullopt);
}

TEST_F(SettingsControllerTest, FailedSilentCheckStillCountsAsTheDaysCheck)
{
    notFirstLaunch();
    updater.checkFailure = "feed unreachable";
    start();
    EXPECT_EQ(controller.updateStatus(), Status::error);
    EXPECT_FALSE(controller.isCheckingUpdate());
    EXPECT_EQ(QCoro::waitFor(Sp::getInt(PrefKeys::lastUpdateCheckTime)), nowMs());
    EXPECT_TRUE(toasts.isEmpty());
}

struct EventCase {
    const char* name;
    std::function<void(update::AutoUpdater&)> raise;
    Status status;
    bool checking;
    const char* buttonKey;
    const char* buttonText;
    bool grey;
};

class UpdateEvents : public SettingsControllerTest, public ::testing::WithParamInterface<EventCase> { };

TEST_P(UpdateEvents, SetTheButton)
{
    controller.setupAutoUpdaterListener();
    QSignalSpy notified(&controller, &SettingsController::notify);
    GetParam().raise(updater);
    EXPECT_EQ(controller.updateStatus(), GetParam().status);
    EXPECT_EQ(controller.isCheckingUpdate(), GetParam().checking);
    EXPECT_EQ(controller.updateButtonTextId(), GetParam().buttonKey);
    EXPECT_EQ(controller.updateButtonText(), GetParam().buttonText);
    EXPECT_EQ(controller.isUpdateButtonGrey(), GetParam().grey);
    // The card shows the new-version line only for an available update.
    EXPECT_EQ(controller.isUpdateAvailable(), GetParam().status == Status::available);
    EXPECT_EQ(notified.size(), GetParam().status == Status::initial ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UpdateEvents,
    ::testing::Values(EventCase{"Checking", [](auto& u) { emit u.checkingForUpdate(); }, Status::checking, true,
                                "checking_for_updates", "Checking...", false},
                      EventCase{"Available", [](auto& u) { emit u.updateAvailable({}); }, Status::available, false,
                                "install_update", "Install Update", false},
                      EventCase{"NotAvailable", [](auto& u) { emit u.updateNotAvailable(); }, Status::latest, true,
                                "already_latest_version", "Already Latest Version", true},
                      // A failure says so and leaves the button usable, to try again.
                      EventCase{"Error", [](auto& u) { emit u.updateError(""); }, Status::error, false,
                                "update_check_failed", "Could not check for updates", false},
                      EventCase{"Downloaded", [](auto& u) { emit u.updateDownloaded({}, "/tmp/x.deb"); },
                                Status::initial, false, "check_for_updates", "Check Updates", false},
                      EventCase{"AboutToQuit", [](auto& u) { emit u.beforeQuitForUpdate({}); }, Status::initial, false,
                                "check_for_updates", "Check Updates", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsControllerTest, BackArrowResetAfterLatestShowsCheckUpdatesAgain)
{
    controller.setupAutoUpdaterListener();
    emit updater.checkingForUpdate();
    emit updater.updateNotAvailable();
    ASSERT_TRUE(controller.isCheckingUpdate());
    QCoro::waitFor(controller.checkForUpdates());  // ignored while the button is disabled
    EXPECT_TRUE(updater.checks.isEmpty());
    controller.resetUpdateStatus();
    EXPECT_EQ(controller.updateStatus(), Status::initial);
    EXPECT_FALSE(controller.isCheckingUpdate());
    EXPECT_EQ(controller.updateButtonText(), "Check Updates");
}

TEST_F(SettingsControllerTest, ManualCheckOfflineOnlyAsksForANetwork)
{
    setOnline(false);
    QCoro::waitFor(controller.handleUpdateButtonClick());
    EXPECT_EQ(toastTexts(), QStringList{"Please connect to a network and try again"});
    EXPECT_TRUE(updater.checks.isEmpty());
    EXPECT_EQ(controller.updateStatus(), Status::initial);
}

struct FailureCase {
    const char* error;
    const char* toast;
};

class FailedRequest : public SettingsControllerTest, public ::testing::WithParamInterface<FailureCase> { };

TEST_P(FailedRequest, SaysTheCheckFailedKeepsTheButtonEnabledAndExplains)
{
    updater.checkFailure = GetParam().error;
    QCoro::waitFor(controller.handleUpdateButtonClick());
    EXPECT_EQ(updater.checks, QList<bool>{false});
    EXPECT_EQ(controller.updateStatus(), Status::error);
    EXPECT_FALSE(controller.isCheckingUpdate());
    EXPECT_EQ(controller.updateButtonText(), "Could not check for updates");
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts[0][0].toBool());
    EXPECT_EQ(toasts[0][1].toString(), QString::fromUtf8(GetParam().toast));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailedRequest,
    ::testing::Values(FailureCase{"Error Domain=NSURLErrorDomain Code=-1009",
                                  "Network connection failed, please check the connection or try again later"},
                      FailureCase{"blocked by App Transport Security policy",
                                  "Blocked by the network security policy, please check the network security settings"},
                      FailureCase{"NSURLErrorDomain and App Transport Security",
                                  "Network connection failed, please check the connection or try again later"},
                      FailureCase{"feed unreachable", "Network connection error, please check network and try again"}));

// A failed check is not "Already Latest Version": the button says it failed
// and a click checks again; a failed download says so and a click downloads
// again.
TEST_F(SettingsControllerTest, FailedCheckAndFailedDownloadAreShownAndTriedAgain)
{
    controller.setupAutoUpdaterListener();
    emit updater.checkingForUpdate();
    emit updater.updateError("feed unreachable");
    EXPECT_EQ(controller.updateButtonText(), "Could not check for updates");
    EXPECT_FALSE(controller.isCheckingUpdate());
    QCoro::waitFor(controller.handleUpdateButtonClick());
    EXPECT_EQ(updater.checks, QList<bool>{false}) << "a click checks again";

    emit updater.updateAvailable({});
    QCoro::waitFor(controller.handleUpdateButtonClick());
    EXPECT_EQ(updater.installs, 1);
    emit updater.updateError("Download failed: connection refused");
    EXPECT_EQ(controller.updateStatus(), Status::error);
    EXPECT_EQ(controller.updateButtonTextId(), "update_download_failed");
    EXPECT_EQ(controller.updateButtonText(), "Update download failed");
    EXPECT_FALSE(controller.isCheckingUpdate());
    EXPECT_FALSE(controller.isUpdateButtonGrey());
    QCoro::waitFor(controller.handleUpdateButtonClick());
    EXPECT_EQ(updater.installs, 2) << "a click downloads again";
    EXPECT_EQ(updater.checks.size(), 1);
}

TEST_F(SettingsControllerTest, NetworkCheckFailureIsReportedWithItsText)
{
    DeviceUtils::setConnectivitySource([]() -> ConnectionKinds { throw std::runtime_error("no interfaces"); });
    QCoro::waitFor(controller.checkForUpdates());
    EXPECT_EQ(controller.updateStatus(), Status::error);
    EXPECT_EQ(toastTexts(), QStringList{"Error while checking for updates: no interfaces"});
}

TEST_F(SettingsControllerTest, LatestAndAvailableButtons)
{
    start();
    controller.setupAutoUpdaterListener();
    toasts.clear();
    emit updater.updateNotAvailable();
    QCoro::waitFor(controller.handleUpdateButtonClick());
    EXPECT_EQ(toastTexts(), QStringList{"Already the latest version v1.0.0"});
    EXPECT_FALSE(toasts[0][0].toBool());

    toasts.clear();
    emit updater.updateAvailable({});
    QCoro::waitFor(controller.handleUpdateButtonClick());
    EXPECT_EQ(updater.installs, 1);
    EXPECT_TRUE(toasts.isEmpty());
    updater.installFailure = "disk full";
    QCoro::waitFor(controller.handleUpdateButtonClick());
    EXPECT_EQ(toastTexts(), QStringList{"Error while installing the update: disk full"});
}

TEST_F(SettingsControllerTest, AutoStartSwitchReachesTheHost)
{
    notFirstLaunch();
    start();
    host.calls.clear();
    QCoro::waitFor(controller.setAutoStart(true));
    EXPECT_EQ(host.calls, (QStringList{"launchAtStartupIsEnabled", "launchAtStartupSetEnabled(true)"}));
    EXPECT_TRUE(host.loginItem);
    EXPECT_TRUE(controller.isAutoStartEnabled());
    QCoro::waitFor(controller.setAutoStart(false));
    EXPECT_FALSE(host.loginItem);
    EXPECT_FALSE(controller.isAutoStartEnabled());
    EXPECT_EQ(toastTexts(), (QStringList{"Auto start enabled", "Auto start disabled"}));

    // Already in the wanted state: no set request.
    host.calls.clear();
    QCoro::waitFor(controller.setAutoStart(false));
    EXPECT_EQ(host.calls, QStringList{"launchAtStartupIsEnabled"});
}

TEST_F(SettingsControllerTest, RefusedAutoStartChangeKeepsTheSwitch)
{
    notFirstLaunch();
    start();
    host.failing = true;
    QCoro::waitFor(controller.setAutoStart(true));
    EXPECT_FALSE(controller.isAutoStartEnabled());
    EXPECT_EQ(toastTexts(), QStringList{"Auto start setting failed, please try again"});
}

TEST_F(SettingsControllerTest, ExitActionIsStoredByValue)
{
    QCoro::waitFor(controller.setExitAction(ExitAction::minimizeToTray));
    EXPECT_EQ(controller.exitAction(), ExitAction::minimizeToTray);
    EXPECT_EQ(QCoro::waitFor(Sp::getInt(PrefKeys::exitAction)), 1);
    EXPECT_EQ(controller.exitActionLabels(), (QStringList{"Ask User", "Minimize to System Tray", "Exit Application"}));
    // The dropdown's items: each action's stored value with its label.
    const QVariantList items = controller.exitActionItems();
    ASSERT_EQ(items.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i].toMap().value("value").toInt(), i);
        EXPECT_EQ(items[i].toMap().value("text").toString(), controller.exitActionLabels()[i]);
    }
    EXPECT_EQ(exitActionFromValue(7), ExitAction::askUser);
}

TEST_F(SettingsControllerTest, FeedbackButtonNavigatesOrExplains)
{
    controller.openFeedback();
    EXPECT_EQ(toastTexts(), QStringList{"Unable to open feedback page, please try again"});
    QStringList routes;
    controller.setNavigator([&](const QString& route) { routes << route; });
    controller.openFeedback();
    EXPECT_EQ(routes, QStringList{"/feedback"});
}
