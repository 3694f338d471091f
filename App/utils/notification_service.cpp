#include "App/utils/notification_service.h"

#include "App/core/console.h"

namespace tavrix {

NotificationService& NotificationService::instance()
{
    static NotificationService service;
    return service;
}

void NotificationService::show(const UserNotification& notification)
{
    const char* marker = notification.kind == UserNotification::Kind::error ? "🔴" : "🔵";
    Console::print(
        QStringLiteral("%1 [%2] %3").arg(QString::fromUtf8(marker), notification.title, notification.message));
    emit shown(notification);
}

void NotificationService::error(const QString& title, const QString& message, int durationMs)
{
    show({UserNotification::Kind::error, title, message, durationMs});
}

void NotificationService::info(const QString& title, const QString& message, int durationMs)
{
    show({UserNotification::Kind::info, title, message, durationMs});
}

}  // namespace tavrix
