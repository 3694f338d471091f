#include "App/main.h"

#include "App/app/routes/app_router.h"
#include "App/app_theme.h"
#include "App/global/global.h"
#include "App/home_bootstrap.h"
#include "App/ui_engine.h"
#include "App/utils/app_tray_manager.h"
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

    LaunchAtStartup::setup(info.value("appName"), QCoreApplication::applicationFilePath(), host.messenger);

    runApp(host);
}

QCoro::Task<void> AppEntry::initAppServices(AppHost host)
{
    // The file log comes first so that everything after it can log.
    Log::initFileLog();
    AppTrayManager::instance().initialize(host.window, host.messenger);
    initAutoUpdater();
    co_return;
}

void AppEntry::initAutoUpdater()
{
    try {
        const QString feedUrl = Global::updateFeedUrl();
        Log::i(QStringLiteral("Initializing auto updater"));
        Log::i(QStringLiteral("Feed URL: ") + feedUrl);
        // Checks are started only from the settings screen (manual mode);
        // nothing is scheduled in the background here.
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
    // touch service and the OSD controller).
    engine::BinaryMessenger* messenger = host.messenger;
    AppRouter::instance().setBringUp(QString::fromLatin1(HomeBootstrap::kHomeRoute),
                                     [messenger] { HomeBootstrap::start(messenger); });
    AppRouter::instance().start();

    host.window->setResizeMode(QQuickView::SizeRootObjectToView);
    host.window->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/TouchApp.qml")));
    for (const auto& error : host.window->errors())
        Log::e(QStringLiteral("root view: ") + error.toString());
}

}  // namespace tavrix
