#include "App/app/routes/route_controllers.h"

#include "App/app/modules/feedback/feed_back_controller.h"
#include "App/app/modules/settings/settings_controller.h"
#include "App/app/routes/app_router.h"
#include "App/core/controller_registry.h"
#include "App/shell/toast_hub.h"
#include "App/utils/log.h"

#include <memory>
#include <stdexcept>

namespace tavrix::RouteControllers {

namespace {

ToastHub::ToastType toastType(bool isError)
{
    return isError ? ToastHub::ToastType::error : ToastHub::ToastType::success;
}

}  // namespace

void install(AppRouter& router, ControllerRegistry& registry, ToastHub& toasts, std::function<void()> homeBringUp)
{
    router.setBringUp(QString::fromLatin1(kHomeRoute),
                      [&router, &registry, &toasts, homeBringUp = std::move(homeBringUp)] {
                          if (homeBringUp)
                              homeBringUp();
                          if (auto* settings = registry.find<SettingsController>())
                              connectToShell(*settings, router, toasts);
                      });
    router.setBringUp(QString::fromLatin1(kFeedbackRoute), [&router, &registry, &toasts] {
        // Entering the route made it the registry's current route: the
        // controller goes when the route is left.
        auto& feedback = registry.put(std::make_unique<FeedBackController>(), false);
        connectToShell(feedback, router, toasts);
    });
}

void connectToShell(SettingsController& settings, AppRouter& router, ToastHub& toasts)
{
    QObject::disconnect(&settings, &SettingsController::toastRequested, &toasts, nullptr);
    QObject::connect(&settings, &SettingsController::toastRequested, &toasts,
                     [&router, &toasts](bool isError, const QString& message) {
                         if (!router.stack().contains(QLatin1String(kSettingsRoute))) {
                             Log::i(QStringLiteral("设置页已关闭，不再提示: ") + message);
                             return;
                         }
                         toasts.show(message, toastType(isError));
                     });
    settings.setNavigator([&router](const QString& route) {
        if (!router.toNamed(route))
            throw std::runtime_error("no route " + route.toStdString());
    });
}

void connectToShell(FeedBackController& feedback, AppRouter& router, ToastHub& toasts)
{
    QObject::disconnect(&feedback, nullptr, &toasts, nullptr);
    QObject::disconnect(&feedback, nullptr, &router, nullptr);
    QObject::connect(&feedback, &FeedBackController::toastRequested, &toasts,
                     [&toasts](bool isError, const QString& message) { toasts.show(message, toastType(isError)); });
    QObject::connect(&feedback, &FeedBackController::popUntilRequested, &router,
                     [&router](const QString& route) { router.popUntil(route); });
}

}  // namespace tavrix::RouteControllers
