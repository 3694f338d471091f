#include "App/main.h"

#include "App/global/global.h"
#include "App/home_bootstrap.h"
#include "App/utils/device_utils.h"
#include "App/utils/desktop_session_log.h"
#include "App/utils/log.h"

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
    logDesktopSession();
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
    host.window->setTitle(QStringLiteral("Tavrix"));
    host.window->setResizeMode(QQuickView::SizeRootObjectToView);
    host.window->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/TouchApp.qml")));
    for (const auto& error : host.window->errors())
        Log::e(QStringLiteral("root view: ") + error.toString());

    // Until the home screen exists, the root brings up the home route's
    // controllers itself.
    HomeBootstrap::start(host.messenger);
}

}  // namespace tavrix
