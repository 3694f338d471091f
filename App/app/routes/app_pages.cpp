#include "App/app/routes/app_pages.h"

#include "App/app/middleware/socket_middleware.h"

#include <QFile>

namespace tavrix {

namespace {

// Every route of the application, in order; routes() keeps those whose
// screen is part of this build.
const QList<AppRoute>& allRoutes()
{
    static const QList<AppRoute> table{
        {QStringLiteral("/home"), QStringLiteral("home/HomePage.qml"), &SocketMiddleware::redirect},
        {QStringLiteral("/systemDisplaySettings"), QStringLiteral("system_display_settings/SystemDisplayPage.qml")},
        {QStringLiteral("/displaySettings"), QStringLiteral("display_settings/DisplaySettingsPage.qml")},
        {QStringLiteral("/dualScreenSettings"), QStringLiteral("dual_screen_settings/DualScreenPage.qml")},
        {QStringLiteral("/otherSettings"), QStringLiteral("other_settings/OtherSettingsPage.qml")},
        {QStringLiteral("/settings"), QStringLiteral("settings/SettingsPage.qml")},
        {QStringLiteral("/feedback"), QStringLiteral("feedback/FeedBackPage.qml")},
        {QStringLiteral("/language"), QStringLiteral("LanguagePage.qml")},
    };
    return table;
}

}  // namespace

bool AppPages::pageExists(const QString& file)
{
    return QFile::exists(QStringLiteral(":/qt/qml/Tavrix/") + file);
}

const QList<AppRoute>& AppPages::routes()
{
    static const QList<AppRoute> built = [] {
        QList<AppRoute> routes;
        for (const AppRoute& route : allRoutes()) {
            if (pageExists(route.page))
                routes.append(route);
        }
        return routes;
    }();
    return built;
}

const AppRoute* AppPages::find(const QString& name)
{
    for (const AppRoute& route : routes()) {
        if (route.name == name)
            return &route;
    }
    return nullptr;
}

}  // namespace tavrix
