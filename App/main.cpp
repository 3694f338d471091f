#include "App/main.h"

#include "App/app/modules/settings/settings_controller.h"
#include "App/app/routes/app_router.h"
#include "App/app/routes/route_controllers.h"
#include "App/app_theme.h"
#include "App/channel/module/http/client/http_api_client.h"
#include "App/core/controller_registry.h"
#include "App/core/scheduler.h"
#include "App/global/constants.h"
#include "App/global/global.h"
#include "App/home_bootstrap.h"
#include "App/language/language_switch.h"
#include "App/shell/app_tray_manager.h"
#include "App/shell/complete_screen_presenter.h"
#include "App/shell/toast_hub.h"
#include "App/theme_controller.h"
#include "App/ui_engine.h"
#include "App/update/appcast_updater.h"
#include "App/utils/desktop_session_log.h"
#include "App/utils/device_utils.h"
#include "App/utils/launch_at_startup.h"
#include "App/utils/log.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickView>
#include <QUrl>

namespace tavrix {

QCoro::Task<void> AppEntry::main(AppHost host)
{
    co_await initAppServices(host);

    const auto info = co_await DeviceUtils::getAppInfo();
    Log::i(QStringLiteral("%1 %2 started").arg(info.value("appName"), info.value("version")));

    // Launch at login is answered by the host over its channel.
    LaunchAtStartup::attach(host.messenger);

    runApp(host);
}

QCoro::Task<void> AppEntry::initAppServices(AppHost host)
{
    // The file log comes first so that everything after it can log.
    Log::initFileLog(Constants::getLogPath());
    logDesktopSession();
    AppTrayManager::instance().initialize(host.window, host.messenger);
    co_await initAutoUpdater();
    co_await http::HttpApiClient::init();
}

QCoro::Task<void> AppEntry::initAutoUpdater()
{
    try {
        const QString version = co_await DeviceUtils::getPackInfo();
        const auto options = update::AppcastUpdaterOptions::forApplication(version);
        Log::i(QStringLiteral("Initializing auto updater"));
        Log::i(QStringLiteral("Feed URL: ") + options.feedUrl.toString());
        // Checks are started only by the settings controller (its daily
        // check and the update button); nothing is scheduled here.
        update::AutoUpdater::setInstance(new update::AppcastUpdater(options, QCoreApplication::instance()));
        Log::i(QStringLiteral("Auto updater basic configuration done (manual check mode)"));
    } catch (const std::exception& e) {
        Log::e(QStringLiteral("Auto updater initialisation failed: %1").arg(QString::fromUtf8(e.what())));
    }
}

void AppEntry::runApp(const AppHost& host)
{
    if (!host.window)
        return;
    QGuiApplication::setFont(QFont(AppTheme::fontFamily()));
    QQmlEngine& engine = *host.window->engine();
    UiEngine::prepare(engine);
    UiEngine::setEngine(&engine);

    // Entering the home route registers its controller (which brings up the
    // settings controller, the touch service and the OSD controller);
    // entering "/feedback" registers the feedback form's controller.
    engine::BinaryMessenger* messenger = host.messenger;
    RouteControllers::install(AppRouter::instance(), ControllerRegistry::instance(), ToastHub::instance(),
                              [messenger] { HomeBootstrap::start(messenger); });
    AppRouter::instance().start();
    // The close handling reads the user's exit setting from the settings controller.
    AppTrayManager::instance().setExitSettingsSource(
        []() -> ExitSettings* { return ControllerRegistry::instance().find<SettingsController>(); });

    host.window->setResizeMode(QQuickView::SizeRootObjectToView);
    // The language comes first, so the root is built in it.
    LanguageSwitch::instance().setQmlEngine(host.window->engine());
    ControllerRegistry::instance().put(std::make_unique<ThemeController>(host.messenger), true);
    if (host.root)
        CompleteScreenPresenter::present(*host.window, *host.root, Scheduler::instance());
    else
        CompleteScreenPresenter::present(*host.window, UiEngine::rootUrl(), Scheduler::instance());
}

}  // namespace tavrix
