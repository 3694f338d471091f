#include "App/app/routes/app_router.h"

#include "App/app/routes/app_pages.h"
#include "App/core/controller_registry.h"
#include "App/utils/log.h"

#include <QJSEngine>

#include <iterator>

namespace tavrix {

AppRouter::AppRouter(ControllerRegistry& registry, QObject* parent) : QObject(parent), m_registry(registry) { }

AppRouter& AppRouter::instance()
{
    static AppRouter* router = new AppRouter(ControllerRegistry::instance());  // lives as long as the process
    return *router;
}

AppRouter* AppRouter::create(QQmlEngine*, QJSEngine*)
{
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void AppRouter::setBringUp(const QString& route, std::function<void()> bringUp)
{
    m_bringUp[route] = std::move(bringUp);
}

QString AppRouter::pageOf(const QString& name) const
{
    const AppRoute* route = AppPages::find(name);
    return route ? QLatin1String(AppPages::kModuleRoot) + route->page : QString();
}

QString AppRouter::settingsPage(int pageIndex) const
{
    // In SettingsPageType order.
    static const char* const kRoutes[] = {"/systemDisplaySettings", "/displaySettings", "/dualScreenSettings",
                                          "/otherSettings"};
    if (pageIndex < 0 || pageIndex >= int(std::size(kRoutes)))
        return {};
    return pageOf(QString::fromLatin1(kRoutes[pageIndex]));
}

QString AppRouter::start()
{
    const QString initial = QString::fromLatin1(AppPages::kInitialRoute);
    if (m_stack.isEmpty())
        enter(initial);
    return pageOf(m_stack.first());
}

bool AppRouter::toNamed(const QString& name)
{
    QString target = name;
    const AppRoute* route = AppPages::find(target);
    if (route && route->middleware) {
        if (const auto redirect = route->middleware(target)) {
            target = *redirect;
            route = AppPages::find(target);
        }
    }
    if (!route) {
        Log::w(QStringLiteral("未知路由: ") + name);
        return false;
    }
    enter(target);
    emit pushRequested(pageOf(target));
    return true;
}

bool AppRouter::back()
{
    if (m_stack.size() < 2)
        return false;
    const QString leaving = m_stack.takeLast();
    m_registry.setCurrentRoute(currentRoute());
    emit popRequested();
    left({leaving});
    return true;
}

bool AppRouter::popUntil(const QString& name)
{
    const qsizetype index = m_stack.lastIndexOf(name);
    if (index < 0) {
        Log::w(QStringLiteral("路由不在栈中: ") + name);
        return false;
    }
    if (index == m_stack.size() - 1)
        return true;
    // Newest first, as back() would leave them one by one.
    QStringList leaving;
    while (m_stack.size() > index + 1)
        leaving.append(m_stack.takeLast());
    m_registry.setCurrentRoute(currentRoute());
    emit popToRequested(int(m_stack.size()));
    left(leaving);
    return true;
}

void AppRouter::left(const QStringList& routes)
{
    for (const QString& route : routes)
        m_registry.removeRouteBound(route);
    emit routeChanged();
}

void AppRouter::enter(const QString& route)
{
    m_stack.append(route);
    m_registry.setCurrentRoute(route);
    if (const auto it = m_bringUp.find(route); it != m_bringUp.end() && it->second)
        it->second();
    emit routeChanged();
}

}  // namespace tavrix
