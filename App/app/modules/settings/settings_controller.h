#pragma once
// Application settings that are not about the monitor: launch at login, the
// close button's action, the version, and update checks (a daily one at
// start when a day has passed, and the manual one of the update button),
// mirrored from the update framework's events. The page binds to the
// properties; toastRequested and the navigator are tied to the shell where
// the controller is registered (route_controllers.h).

#include "App/app/modules/settings/exit_action.h"
#include "App/core/controller.h"
#include "App/core/scheduler.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace tavrix {

namespace update {
class AutoUpdater;
}
class LaunchAtStartup;

class SettingsController : public Controller, public ExitSettings {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the registry owns the SettingsController; QML reaches it through SettingsViewModel")
    Q_PROPERTY(QString appVersion READ appVersion NOTIFY notify)
    Q_PROPERTY(QString versionDisplay READ versionDisplay NOTIFY notify)
    Q_PROPERTY(int exitAction READ exitActionValue NOTIFY notify)
    Q_PROPERTY(bool isAutoStartEnabled READ isAutoStartEnabled NOTIFY notify)
    Q_PROPERTY(bool isCheckingUpdate READ isCheckingUpdate NOTIFY notify)
    Q_PROPERTY(bool isUpdateAvailable READ isUpdateAvailable NOTIFY notify)
    Q_PROPERTY(QString updateButtonTextId READ updateButtonTextId NOTIFY notify)
    Q_PROPERTY(bool isUpdateButtonGrey READ isUpdateButtonGrey NOTIFY notify)
    // The dropdown's items, {value, text} in ExitAction order.
    Q_PROPERTY(QVariantList exitActionItems READ exitActionItems NOTIFY notify)

public:
    enum class UpdateStatus { initial, checking, latest, available, error };
    Q_ENUM(UpdateStatus)

    static constexpr const char* kFeedbackRoute = "/feedback";
    using Navigator = std::function<void(const QString& route)>;

    // The updater may be null (no update framework): checks then fail as
    // failed requests do.
    SettingsController(Scheduler& scheduler, update::AutoUpdater* updater, LaunchAtStartup& launchAtStartup,
                       QObject* parent = nullptr);
    // The application's scheduler, updater and launch-at-login facility.
    SettingsController();

    QString appVersion() const { return m_appVersion; }
    QString versionDisplay() const { return QStringLiteral("v") + m_appVersion; }
    ExitAction exitAction() const override { return m_exitAction; }
    int exitActionValue() const { return tavrix::exitActionValue(m_exitAction); }
    bool isAutoStartEnabled() const { return m_isAutoStartEnabled; }
    bool isCheckingUpdate() const { return m_isCheckingUpdate; }
    UpdateStatus updateStatus() const { return m_updateStatus; }
    bool isUpdateAvailable() const { return m_updateStatus == UpdateStatus::available; }
    const std::optional<QDateTime>& lastUpdateCheckTime() const { return m_lastUpdateCheckTime; }
    QString updateButtonTextId() const { return QString::fromLatin1(updateButtonKey().id); }
    QString updateButtonText() const { return localizedText(updateButtonKey()); }
    bool isUpdateButtonGrey() const;
    QStringList exitActionLabels() const;
    QVariantList exitActionItems() const;

    void onInit() override;
    QCoro::Task<void> initializeData();
    QCoro::Task<void> loadSettings();
    QCoro::Task<void> loadAppInfo();
    QCoro::Task<void> checkForDailyUpdate();
    QCoro::Task<void> performSilentUpdateCheck();
    void setupAutoUpdaterListener();

    QCoro::Task<void> setAutoStart(bool value);
    QCoro::Task<void> setExitAction(ExitAction action) override;
    QCoro::Task<void> checkForUpdates();
    QCoro::Task<void> handleUpdateButtonClick();
    Q_INVOKABLE void resetUpdateStatus();
    Q_INVOKABLE void openFeedback();

    // What the page calls (each starts the matching operation).
    Q_INVOKABLE void toggleAutoStart(bool value);
    Q_INVOKABLE void chooseExitAction(int value);
    Q_INVOKABLE void clickUpdateButton();

    void setNavigator(Navigator navigator) { m_navigator = std::move(navigator); }

signals:
    void toastRequested(bool isError, const QString& message);

private:
    TextKey updateButtonKey() const;
    void setUpdateState(UpdateStatus status, bool checking);
    QCoro::Task<void> requestUpdateCheck();

    Scheduler& m_scheduler;
    update::AutoUpdater* m_updater;
    LaunchAtStartup& m_launchAtStartup;
    Navigator m_navigator;

    QString m_appVersion;
    QString m_appBuildNumber;
    ExitAction m_exitAction = ExitAction::askUser;
    bool m_isAutoStartEnabled = true;
    bool m_isCheckingUpdate = false;
    UpdateStatus m_updateStatus = UpdateStatus::initial;
    bool m_downloadFailed = false;  // what the error state stands for
    std::optional<QDateTime> m_lastUpdateCheckTime;
};

}  // namespace tavrix
