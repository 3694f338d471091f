#include "App/app/modules/settings/settings_controller.h"

#include "App/app/modules/settings/settings_texts.h"
#include "App/core/detached_call.h"
#include "App/core/guarded_wait.h"
#include "App/update/auto_updater.h"
#include "App/utils/device_utils.h"
#include "App/utils/launch_at_startup.h"
#include "App/utils/log.h"
#include "App/utils/sp.h"

#include <QVariantMap>

namespace tavrix {

namespace texts = settings::texts;
using update::AutoUpdater;

namespace {

constexpr int64_t kHourMs = 3600LL * 1000;

QString errorText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

// What a background task of this controller prints when it fails.
const QString kBackgroundFailure = QStringLiteral("❌ 设置后台任务失败: ");

}  // namespace

SettingsController::SettingsController(Scheduler& scheduler, AutoUpdater* updater, LaunchAtStartup& launchAtStartup,
                                       QObject* parent)
    : Controller(parent), m_scheduler(scheduler), m_updater(updater), m_launchAtStartup(launchAtStartup)
{
}

SettingsController::SettingsController()
    : SettingsController(Scheduler::instance(), AutoUpdater::instance(), LaunchAtStartup::instance())
{
}

bool SettingsController::isUpdateButtonGrey() const
{
    // A failure stays in the accent colour: the button tries again.
    return m_updateStatus == UpdateStatus::latest;
}

QStringList SettingsController::exitActionLabels() const
{
    QStringList labels;
    for (ExitAction action : kExitActions)
        labels << localizedText(exitActionLabel(action));
    return labels;
}

QVariantList SettingsController::exitActionItems() const
{
    QVariantList items;
    for (ExitAction action : kExitActions) {
        items.append(QVariantMap{{QStringLiteral("value"), tavrix::exitActionValue(action)},
                                 {QStringLiteral("text"), localizedText(exitActionLabel(action))}});
    }
    return items;
}

TextKey SettingsController::updateButtonKey() const
{
    switch (m_updateStatus) {
    case UpdateStatus::initial:
        return texts::checkForUpdates;
    case UpdateStatus::checking:
        return texts::checkingForUpdates;
    case UpdateStatus::available:
        return texts::installUpdate;
    case UpdateStatus::error:
        return m_downloadFailed ? texts::downloadFailed : texts::checkFailed;
    case UpdateStatus::latest:
        break;
    }
    return texts::alreadyLatestVersion;
}

void SettingsController::setUpdateState(UpdateStatus status, bool checking)
{
    // An error while an update was on offer is its download failing.
    if (status == UpdateStatus::error)
        m_downloadFailed = m_updateStatus == UpdateStatus::available;
    m_updateStatus = status;
    m_isCheckingUpdate = checking;
    emit notify();
}

// ---------------------------------------------------------------- start

void SettingsController::onInit()
{
    startDetached(initializeData(), kBackgroundFailure);
    setupAutoUpdaterListener();
}

QCoro::Task<void> SettingsController::initializeData()
{
    // Both start at once and run interleaved; the daily check waits for both.
    QCoro::Task<void> settings = loadSettings();
    QCoro::Task<void> appInfo = loadAppInfo();
    co_await untilClosed(lifetime(), std::move(settings));
    co_await untilClosed(lifetime(), std::move(appInfo));
    co_await untilClosed(lifetime(), checkForDailyUpdate());
}

QCoro::Task<void> SettingsController::loadSettings()
{
    try {
        const int64_t exitValue = (co_await untilClosed(lifetime(), Sp::getInt(PrefKeys::exitAction))).value_or(0);
        m_exitAction = exitActionFromValue(exitValue);

        const bool firstLaunch =
            (co_await untilClosed(lifetime(), Sp::getBool(PrefKeys::isFirstLaunch))).value_or(true);
        if (firstLaunch) {
            Log::i(QStringLiteral("首次启动，启用开机自启动..."));
            bool enabled = false;
            try {
                enabled = co_await untilClosed(lifetime(), m_launchAtStartup.enable());
            } catch (const std::exception& error) {
                // Degraded, not broken: the switch shows off and stays usable.
                Log::w(QStringLiteral("首次启动启用开机自启动失败: ") + errorText(error));
            }
            m_isAutoStartEnabled = enabled;
            co_await untilClosed(lifetime(), Sp::setBool(PrefKeys::isFirstLaunch, false));
        } else {
            const bool enabled = co_await untilClosed(lifetime(), m_launchAtStartup.isEnabled());
            m_isAutoStartEnabled = enabled;
        }

        const std::optional<int64_t> last = co_await untilClosed(lifetime(), Sp::getInt(PrefKeys::lastUpdateCheckTime));
        if (last)
            m_lastUpdateCheckTime = QDateTime::fromMSecsSinceEpoch(*last).toLocalTime();
        emit notify();
    } catch (const std::exception& error) {
        Log::e(QStringLiteral("加载设置失败: ") + errorText(error));
    }
}

QCoro::Task<void> SettingsController::loadAppInfo()
{
    try {
        const QMap<QString, QString> info = co_await untilClosed(lifetime(), DeviceUtils::getAppInfo());
        const QString version = info.value("version");
        const QString build = info.value("buildNumber");
        m_appVersion = version.isEmpty() ? QStringLiteral("未知版本") : version;
        m_appBuildNumber = build.isEmpty() ? QStringLiteral("未知构建号") : build;
        Log::i(QStringLiteral("应用版本信息加载成功: v%1 (Build %2)").arg(m_appVersion, m_appBuildNumber));
    } catch (const std::exception& error) {
        Log::e(QStringLiteral("加载应用信息失败: ") + errorText(error));
        m_appVersion.clear();
        m_appBuildNumber.clear();
    }
    emit notify();
}

// ---------------------------------------------------------------- update checks

QCoro::Task<void> SettingsController::checkForDailyUpdate()
{
    try {
        const QDateTime now = m_scheduler.wallClock();
        const int64_t elapsedHours = m_lastUpdateCheckTime
            ? (now.toMSecsSinceEpoch() - m_lastUpdateCheckTime->toMSecsSinceEpoch()) / kHourMs
            : 0;
        if (!m_lastUpdateCheckTime || elapsedHours > 23) {
            Log::i(QStringLiteral("📅 触发每日自动检测更新"));
            const bool online = co_await untilClosed(lifetime(), DeviceUtils::hasNetwork());
            if (!online) {
                Log::w(QStringLiteral("⚠️ 无网络连接，跳过自动检测更新"));
                co_return;
            }
            co_await untilClosed(lifetime(), performSilentUpdateCheck());
        } else {
            Log::i(QStringLiteral("⏰ 距离下次自动检测还有 %1 小时").arg(24 - elapsedHours));
        }
    } catch (const std::exception& error) {
        Log::e(QStringLiteral("每日自动检测失败: ") + errorText(error));
    }
}

QCoro::Task<void> SettingsController::requestUpdateCheck()
{
    if (!m_updater)
        throw update::UpdateError("No update framework is available");
    co_await untilClosed(lifetime(), m_updater->checkForUpdates(false));
}

QCoro::Task<void> SettingsController::performSilentUpdateCheck()
{
    // Stored before the request: a failed request still counts as the day's check.
    const QDateTime now = m_scheduler.wallClock();
    m_lastUpdateCheckTime = now;
    co_await untilClosed(lifetime(), Sp::setInt(PrefKeys::lastUpdateCheckTime, now.toMSecsSinceEpoch()));
    QString failure;
    try {
        co_await untilClosed(lifetime(), requestUpdateCheck());
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (failure.isEmpty())
        co_return;
    setUpdateState(UpdateStatus::error, false);
    Log::e(QStringLiteral("静默检测更新失败: ") + failure);
}

void SettingsController::setupAutoUpdaterListener()
{
    if (!m_updater) {
        Log::w(QStringLiteral("注册更新监听失败: no update framework"));
        return;
    }
    connect(m_updater, &AutoUpdater::checkingForUpdate, this, [this] { setUpdateState(UpdateStatus::checking, true); });
    connect(m_updater, &AutoUpdater::updateAvailable, this, [this] { setUpdateState(UpdateStatus::available, false); });
    // After "not available" the button stays disabled until
    // resetUpdateStatus (the settings screen's back arrow). A failed check or
    // download is shown as such and the button stays usable, to try again.
    connect(m_updater, &AutoUpdater::updateNotAvailable, this, [this] { setUpdateState(UpdateStatus::latest, true); });
    connect(m_updater, &AutoUpdater::updateError, this, [this](const QString& message) {
        Log::w(QStringLiteral("更新错误: ") + (message.isEmpty() ? QStringLiteral("Unknown error") : message));
        setUpdateState(UpdateStatus::error, false);
    });
    connect(m_updater, &AutoUpdater::updateDownloaded, this, [](const update::AppcastItem& item, const QString&) {
        Log::i(QStringLiteral("更新已下载: ") + item.displayVersion());
    });
    connect(m_updater, &AutoUpdater::beforeQuitForUpdate, this, [](const update::AppcastItem& item) {
        Log::i(QStringLiteral("即将退出以安装更新: ") + item.displayVersion());
    });
}

QCoro::Task<void> SettingsController::checkForUpdates()
{
    if (m_isCheckingUpdate)
        co_return;
    QString failure;
    bool requestFailed = false;
    try {
        const bool online = co_await untilClosed(lifetime(), DeviceUtils::hasNetwork());
        if (!online) {
            emit toastRequested(true, localizedText(texts::connectFirst));
            co_return;
        }
        Log::i(QStringLiteral("🔍 手动检测更新，当前版本: v%1 (Build %2)").arg(m_appVersion, m_appBuildNumber));
        try {
            co_await untilClosed(lifetime(), requestUpdateCheck());
        } catch (const std::exception& error) {
            requestFailed = true;
            failure = errorText(error);
        }
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (failure.isEmpty())
        co_return;
    setUpdateState(UpdateStatus::error, false);
    if (!requestFailed) {
        emit toastRequested(true, localizedText(texts::checkFailedPrefix) + failure);
        co_return;
    }
    QString message = localizedText(texts::networkError);
    if (failure.contains(QLatin1String("NSURLErrorDomain")))
        message = localizedText(texts::urlFailure);
    else if (failure.contains(QLatin1String("App Transport Security")))
        message = localizedText(texts::transportSecurity);
    Log::e(QStringLiteral("检测更新失败: ") + failure);
    emit toastRequested(true, message);
}

QCoro::Task<void> SettingsController::handleUpdateButtonClick()
{
    // After a failed download the button downloads again.
    if (m_updateStatus == UpdateStatus::error && m_downloadFailed)
        setUpdateState(UpdateStatus::available, false);
    switch (m_updateStatus) {
    case UpdateStatus::available: {
        Log::i(QStringLiteral("🚀 开始安装更新..."));
        QString failure;
        try {
            if (!m_updater)
                throw update::UpdateError("No update framework is available");
            co_await untilClosed(lifetime(), m_updater->installUpdate());
        } catch (const std::exception& error) {
            failure = errorText(error);
        }
        if (failure.isEmpty())
            co_return;
        Log::e(QStringLiteral("安装更新失败: ") + failure);
        emit toastRequested(true, localizedText(texts::installFailedPrefix) + failure);
        co_return;
    }
    case UpdateStatus::latest:
        emit toastRequested(false, localizedText(texts::alreadyLatestPrefix) + versionDisplay());
        co_return;
    case UpdateStatus::initial:
    case UpdateStatus::checking:
    case UpdateStatus::error:
        co_await untilClosed(lifetime(), checkForUpdates());
        co_return;
    }
}

void SettingsController::resetUpdateStatus()
{
    setUpdateState(UpdateStatus::initial, false);
}

// ---------------------------------------------------------------- other settings

QCoro::Task<void> SettingsController::setAutoStart(bool value)
{
    QString failure;
    bool done = false;
    try {
        if (value)
            done = co_await untilClosed(lifetime(), m_launchAtStartup.enable());
        else
            done = co_await untilClosed(lifetime(), m_launchAtStartup.disable());
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (!failure.isEmpty()) {
        Log::e(QStringLiteral("设置开机自启动失败: ") + failure);
        emit toastRequested(true, localizedText(texts::autoStartFailed));
        co_return;
    }
    if (done)
        m_isAutoStartEnabled = value;
    emit notify();
    Log::i(QStringLiteral("开机自启动设置已更新: ") + (value ? QStringLiteral("true") : QStringLiteral("false")));
    emit toastRequested(false, localizedText(value ? texts::autoStartEnabled : texts::autoStartDisabled));
}

QCoro::Task<void> SettingsController::setExitAction(ExitAction action)
{
    m_exitAction = action;
    emit notify();
    try {
        const bool stored =
            co_await untilClosed(lifetime(), Sp::setInt(PrefKeys::exitAction, tavrix::exitActionValue(action)));
        if (!stored)
            throw std::runtime_error("the preferences could not be written");
        Log::i(QStringLiteral("退出行为设置已更新: %1").arg(tavrix::exitActionValue(action)));
    } catch (const std::exception& error) {
        Log::e(QStringLiteral("设置退出行为失败: ") + errorText(error));
    }
}

void SettingsController::openFeedback()
{
    try {
        if (!m_navigator)
            throw std::runtime_error("no navigator");
        m_navigator(QString::fromLatin1(kFeedbackRoute));
    } catch (const std::exception& error) {
        Log::e(QStringLiteral("打开反馈失败: ") + errorText(error));
        emit toastRequested(true, localizedText(texts::feedbackFailed));
    }
}

void SettingsController::toggleAutoStart(bool value)
{
    startDetached(setAutoStart(value), kBackgroundFailure);
}

void SettingsController::chooseExitAction(int value)
{
    const ExitAction action = exitActionFromValue(value);
    if (action != m_exitAction)
        startDetached(setExitAction(action), kBackgroundFailure);
}

void SettingsController::clickUpdateButton()
{
    startDetached(handleUpdateButtonClick(), kBackgroundFailure);
}

}  // namespace tavrix
