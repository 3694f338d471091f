#include "App/shell/app_tray_manager.h"

#include "App/core/detached_call.h"
#include "App/core/guarded_wait.h"
#include "App/shell/dialog_hub.h"
#include "App/shell/dropdown_menus.h"
#include "App/shell/window_placement.h"
#include "App/utils/localized_text.h"
#include "App/utils/log.h"
#include "engine/method_channel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QWindow>

#include <stdexcept>

namespace tavrix {

namespace {

QString errorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

ExitSettings& requireSettings(const std::function<ExitSettings*()>& source)
{
    ExitSettings* settings = source ? source() : nullptr;
    if (!settings)
        throw std::runtime_error("SettingsController is not registered");
    return *settings;
}

QString exitActionName(ExitAction action)
{
    switch (action) {
    case ExitAction::askUser:
        return QStringLiteral("askUser");
    case ExitAction::minimizeToTray:
        return QStringLiteral("minimizeToTray");
    case ExitAction::exitApp:
        return QStringLiteral("exitApp");
    }
    return {};
}

}  // namespace

AppTrayManager::AppTrayManager(Scheduler& scheduler, QObject* parent) : QObject(parent), m_scheduler(scheduler) { }

AppTrayManager::~AppTrayManager() = default;

AppTrayManager& AppTrayManager::instance()
{
    static AppTrayManager* manager = new AppTrayManager();  // lives as long as the process
    return *manager;
}

// ---------------------------------------------------------------- set-up

void AppTrayManager::initialize(QWindow* window, engine::BinaryMessenger* messenger)
{
    if (m_isInitialized)
        return;
    try {
        if (!window)
            throw std::runtime_error("no main window");
        m_window = window;
        applyWindowOptions();
        m_interceptClose = true;
        window->installEventFilter(this);
        connect(window, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
            // Minimise hides it from the user; maximise, unmaximise and restore show it.
            Log::i(QStringLiteral("窗口状态变化: %1").arg(int(state)));
            setWindowVisible(state != Qt::WindowMinimized);
        });
        connect(window, &QWindow::activeChanged, this, [this] {
            if (m_window && m_window->isActive())
                setWindowVisible(true);
            else
                Log::i(QStringLiteral("窗口失去焦点"));
        });
        try {
            setUpTray();
        } catch (const std::exception& e) {
            Log::e(QStringLiteral("系统托盘初始化失败: ") + errorText(e));
        }
        installDockClickHandler(messenger);
        m_isInitialized = true;
    } catch (const std::exception& e) {
        Log::e(QStringLiteral("系统托盘管理器初始化失败: ") + errorText(e));
    }
}

void AppTrayManager::applyWindowOptions()
{
    m_window->setTitle(QStringLiteral("TAVRIX"));
    m_window->setMinimumSize(kWindowMinimumSize);
    m_window->setFlag(Qt::WindowStaysOnTopHint, false);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        m_window->setGeometry(windowFrameOn(screen->availableGeometry()));
    else
        m_window->resize(kWindowPreferredSize);
    m_window->show();
    m_window->requestActivate();
}

void AppTrayManager::setUpTray()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // Said once: closing then minimises, as a hidden window could not come back.
        Log::w(QStringLiteral("系统托盘不可用：关闭窗口时改为最小化，窗口不会被隐藏"));
        return;
    }
    m_tray = std::make_unique<QSystemTrayIcon>();
    QIcon icon(QString::fromLatin1(kTrayIconPath));
    if (icon.availableSizes().isEmpty()) {
        Log::w(QStringLiteral("托盘图标加载失败，使用系统默认图标: ") + QString::fromLatin1(kTrayIconPath));
        icon = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
    }
    m_tray->setIcon(icon);
    m_menu = std::make_unique<QMenu>();
    rebuildMenu();
    m_tray->setContextMenu(m_menu.get());
    m_tray->setToolTip(QStringLiteral("TAVRIX"));
    connect(m_tray.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            onTrayIconMouseDown();
        else if (reason == QSystemTrayIcon::Context)
            Log::i(QStringLiteral("托盘图标右键点击"));
    });
    m_tray->show();
}

void AppTrayManager::installDockClickHandler(engine::BinaryMessenger* messenger)
{
    if (!messenger)
        return;
    m_dockClick = std::make_unique<engine::MethodChannel>(*messenger, kDockClickChannel);
    m_dockClick->setMethodCallHandler([this](const engine::MethodCall& call, engine::MethodResponder responder) {
        if (call.method == "showWindow") {
            startDetachedStep([this] { return showWindow(); }, QStringLiteral("显示窗口失败: "));
            responder.success();
            return;
        }
        Log::w(QStringLiteral("未知的方法调用: ") + QString::fromStdString(call.method));
        responder.notImplemented();
    });
}

// ---------------------------------------------------------------- window

QCoro::Task<void> AppTrayManager::showWindow()
{
    QString failure;
    try {
        if (!m_window)
            throw std::runtime_error("no main window");
        const bool minimized = m_window->windowState() == Qt::WindowMinimized;
        Log::i(QStringLiteral("显示窗口: 可见=%1, 最小化=%2").arg(m_window->isVisible()).arg(minimized));
        if (minimized)
            m_window->showNormal();
        m_window->show();
        m_window->raise();
        m_window->requestActivate();
        // On top for a moment brings it in front of other applications' windows.
        m_window->setFlag(Qt::WindowStaysOnTopHint, true);
        co_await untilClosed(m_life, m_scheduler.delay(kOnTopFlickMs));
        if (m_window)
            m_window->setFlag(Qt::WindowStaysOnTopHint, false);
        setWindowVisible(true);
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    if (!failure.isNull())
        Log::e(QStringLiteral("显示窗口失败: ") + failure);
}

void AppTrayManager::hideWindow()
{
    if (!m_window) {
        Log::e(QStringLiteral("隐藏窗口失败: no main window"));
        return;
    }
    if (m_tray)
        m_window->hide();
    else
        m_window->showMinimized();
    setWindowVisible(false);
}

QCoro::Task<void> AppTrayManager::toggleWindow()
{
    if (m_isWindowVisible)
        hideWindow();
    else
        co_await untilClosed(m_life, showWindow());
}

QCoro::Task<void> AppTrayManager::showAbout()
{
    if (!m_isWindowVisible)
        co_await untilClosed(m_life, showWindow());
    DialogHub::instance().showAbout();
}

void AppTrayManager::setWindowVisible(bool visible)
{
    m_isWindowVisible = visible;
    rebuildMenu();
}

// ---------------------------------------------------------------- tray menu

QList<std::pair<QString, QString>> AppTrayManager::menuEntries() const
{
    static constexpr TextKey hideWindow{"tray_hide_window", "Hide Window"};
    static constexpr TextKey showWindow{"tray_show_window", "Show Window"};
    static constexpr TextKey about{"tray_about", "About TAVRIX Touch"};
    static constexpr TextKey exit{"tray_exit", "Quit"};
    return {
        {QStringLiteral("show_window"), localizedText(m_isWindowVisible ? hideWindow : showWindow)},
        {QString(), QString()},
        {QStringLiteral("about"), localizedText(about)},
        {QString(), QString()},
        {QStringLiteral("exit"), localizedText(exit)},
    };
}

void AppTrayManager::rebuildMenu()
{
    if (!m_menu)
        return;
    m_menu->clear();
    for (const auto& [key, label] : menuEntries()) {
        if (key.isEmpty()) {
            m_menu->addSeparator()->setEnabled(false);
            continue;
        }
        QAction* action = m_menu->addAction(label);
        connect(action, &QAction::triggered, this, [this, key = key] { onTrayMenuItemClick(key); });
    }
}

void AppTrayManager::onTrayIconMouseDown()
{
    startDetachedStep([this] { return toggleWindow(); }, QStringLiteral("切换窗口失败: "));
}

void AppTrayManager::onTrayMenuItemClick(const QString& key)
{
    if (key == QLatin1String("show_window"))
        startDetachedStep([this] { return toggleWindow(); }, QStringLiteral("切换窗口失败: "));
    else if (key == QLatin1String("about"))
        startDetachedStep([this] { return showAbout(); }, QStringLiteral("显示关于对话框失败: "));
    else if (key == QLatin1String("exit"))
        handleTrayExit();
    else
        Log::w(QStringLiteral("未知菜单项: ") + key);
}

// ---------------------------------------------------------------- close and exit

bool AppTrayManager::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || event->type() != QEvent::Close || !m_interceptClose)
        return QObject::eventFilter(watched, event);
    event->ignore();
    if (m_isHandlingClose) {
        Log::i(QStringLiteral("正在处理关闭事件，跳过"));
        return true;
    }
    startDetachedStep([this] { return handleWindowClose(); }, QStringLiteral("处理窗口关闭事件失败: "));
    return true;
}

QCoro::Task<void> AppTrayManager::handleWindowClose()
{
    if (m_isHandlingClose)
        co_return;
    m_isHandlingClose = true;
    QString failure;
    try {
        m_interceptClose = true;
        switch (requireSettings(m_exitSettings).exitAction()) {
        case ExitAction::exitApp:
            performExit();
            break;
        case ExitAction::minimizeToTray:
            hideWindow();
            break;
        case ExitAction::askUser:
            co_await untilClosed(m_life, showCloseDialog());
            break;
        }
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    if (!failure.isNull()) {
        Log::e(QStringLiteral("处理窗口关闭事件失败: ") + failure);
        co_await untilClosed(m_life, showCloseDialog());
    }
    m_isHandlingClose = false;
}

QCoro::Task<void> AppTrayManager::showCloseDialog()
{
    QString failure;
    try {
        // No menu may float above the dialog.
        DropdownMenus::instance().closeAll();
        const CloseDialogResult result = co_await untilClosed(m_life, DialogHub::instance().showCloseDialog());
        if (result.doNotRemind && result.action != CloseAction::cancel) {
            const ExitAction remembered =
                result.action == CloseAction::exitApp ? ExitAction::exitApp : ExitAction::minimizeToTray;
            co_await untilClosed(m_life, requireSettings(m_exitSettings).setExitAction(remembered));
        }
        switch (result.action) {
        case CloseAction::cancel:
            co_await untilClosed(m_life, showWindow());
            break;
        case CloseAction::exitApp:
            performExit();
            break;
        case CloseAction::minimizeToTray:
            hideWindow();
            break;
        }
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    if (!failure.isNull()) {
        Log::e(QStringLiteral("显示关闭确认对话框失败: ") + failure);
        hideWindow();
    }
}

void AppTrayManager::performExit()
{
    try {
        m_interceptClose = false;
        if (m_tray)
            m_tray->hide();
        emit quitRequested();
        QCoreApplication::quit();
    } catch (const std::exception& e) {
        Log::e(QStringLiteral("执行退出流程失败: ") + errorText(e));
    }
}

void AppTrayManager::exitApp()
{
    try {
        m_interceptClose = false;
        if (m_tray)
            m_tray->hide();
        if (m_window)
            m_window->close();
        emit quitRequested();
        QCoreApplication::quit();
    } catch (const std::exception& e) {
        Log::e(QStringLiteral("退出应用失败: ") + errorText(e));
    }
}

void AppTrayManager::handleTrayExit()
{
    // The tray's exit always quits, whatever the exit setting says.
    try {
        Log::i(QStringLiteral("托盘菜单退出，当前退出设置: ")
               + exitActionName(requireSettings(m_exitSettings).exitAction()));
        performExit();
    } catch (const std::exception& e) {
        Log::e(QStringLiteral("托盘菜单退出失败: ") + errorText(e));
        exitApp();
    }
}

void AppTrayManager::startDetachedStep(std::function<QCoro::Task<void>()> step, const QString& failurePrefix)
{
    // Nothing escapes into Qt's event loop: a failure ends in the log and
    // with the window on screen, so the user is never left without it.
    startDetached(m_life.watch(), std::move(step), [this, failurePrefix](const QString& failure) {
        Log::e(failurePrefix + failure);
        m_isHandlingClose = false;
        if (m_window)
            m_window->show();
    });
}

}  // namespace tavrix
