#include "App/main.h"

#include "App/core/controller_registry.h"
#include "App/channel/module/http/client/http_api_client.h"
#include "App/global/global.h"
#include "App/update/appcast_updater.h"
#include "App/utils/launch_at_startup.h"
#include "App/home_bootstrap.h"
#include "App/language/language_switch.h"
#include "App/theme_controller.h"
#include "App/utils/device_utils.h"
#include "App/utils/log.h"

#include <QCoreApplication>
#include <QQuickView>
#include <QTextStream>
#include <QUrl>

namespace tavrix {

QCoro::Task<void> AppEntry::main(AppHost host)
{
    co_await initAppServices(host);

    const auto info = co_await DeviceUtils::getAppInfo();
    Log::i(QStringLiteral("%1 %2 started").arg(info.value("appName"), info.value("version")));

    runApp(host);
}

QCoro::Task<void> AppEntry::initAppServices(AppHost host)
{
    // The file log comes first so that everything after it can log.
    Log::initFileLog();
    co_await initAutoUpdater();
    co_await http::HttpApiClient::init();
    // Launch at login is answered by the host over its channel.
    LaunchAtStartup::attach(host.messenger);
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
    host.window->setTitle(QStringLiteral("Tavrix"));
    host.window->setResizeMode(QQuickView::SizeRootObjectToView);
    // The language comes first, so the root is built in it.
    LanguageSwitch::instance().setQmlEngine(host.window->engine());
    ControllerRegistry::instance().put(std::make_unique<ThemeController>(host.messenger), true);
    host.window->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/TouchApp.qml")));
    for (const auto& error : host.window->errors())
        Log::e(QStringLiteral("root view: ") + error.toString());

    // Until the home screen exists, the root brings up the home route's
    // controllers itself.
    HomeBootstrap::start(host.messenger);
}

}  // namespace tavrix
