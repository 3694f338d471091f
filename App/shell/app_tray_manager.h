#pragma once
// The main window's life after start-up and the tray icon: window options,
// close interception and the close decision by the user's exit setting,
// show/hide/toggle, the tray menu kept in step with the window, and the
// host's dock-click message.
//
// The tray is QSystemTrayIcon (StatusNotifierItem over D-Bus on Linux
// desktops, XEmbed where that is all there is). Without any tray, hiding
// would lose the window for good, so "hide" minimises instead.

#include "App/core/life_token.h"
#include "App/core/scheduler.h"
#include "App/utils/exit_action.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;
class QWindow;

namespace tavrix::engine {
class BinaryMessenger;
class MethodChannel;
}  // namespace tavrix::engine

namespace tavrix {

class AppTrayManager : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kDockClickChannel = "com.tavrix.desktop/dock_click";
    static constexpr const char* kTrayIconPath = ":/assets/images/tray_icon.png";
    static constexpr int kOnTopFlickMs = 100;

    explicit AppTrayManager(Scheduler& scheduler = Scheduler::instance(), QObject* parent = nullptr);
    ~AppTrayManager() override;

    // The process's tray manager.
    static AppTrayManager& instance();

    // Once per process: window options, close interception, tray, dock click.
    void initialize(QWindow* window, engine::BinaryMessenger* messenger);
    bool isInitialized() const { return m_isInitialized; }

    // Where the exit setting comes from (the application settings
    // controller); none means reading it fails and the dialog is asked.
    void setExitSettingsSource(std::function<ExitSettings*()> source) { m_exitSettings = std::move(source); }

    QCoro::Task<void> showWindow();
    void hideWindow();
    QCoro::Task<void> toggleWindow();
    QCoro::Task<void> showAbout();
    void handleTrayExit();
    void exitApp();
    QCoro::Task<void> handleWindowClose();

    // Tray listener operations.
    void onTrayIconMouseDown();
    void onTrayMenuItemClick(const QString& key);

    bool isWindowVisible() const { return m_isWindowVisible; }
    bool isHandlingClose() const { return m_isHandlingClose; }
    bool hasTray() const { return m_tray != nullptr; }
    // The tray menu's entries as (key, label), separators as ("", "").
    QList<std::pair<QString, QString>> menuEntries() const;

signals:
    // The exit was performed: the application is asked to quit.
    void quitRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyWindowOptions();
    void setUpTray();
    void installDockClickHandler(engine::BinaryMessenger* messenger);
    void rebuildMenu();
    void setWindowVisible(bool visible);
    QCoro::Task<void> showCloseDialog();
    void performExit();
    // Starts a step nobody waits for, as long as this manager lives.
    void startDetachedStep(std::function<QCoro::Task<void>()> step, const QString& failurePrefix);

    Scheduler& m_scheduler;
    LifeToken m_life;
    QPointer<QWindow> m_window;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<engine::MethodChannel> m_dockClick;
    std::function<ExitSettings*()> m_exitSettings;
    bool m_isInitialized = false;
    bool m_isWindowVisible = true;
    bool m_isHandlingClose = false;
    bool m_interceptClose = false;
};

}  // namespace tavrix
