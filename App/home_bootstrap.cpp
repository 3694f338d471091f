#include "App/home_bootstrap.h"

#include "App/app/services/hid_touch_controller.h"
#include "App/core/controller_registry.h"
#include "App/hid/hid_platform.h"
#include "App/home_controller.h"
#include "App/relay_client/input_relay.h"
#include "App/shell/toast_hub.h"
#include "App/utils/notification_service.h"

#include <QCoreApplication>

namespace tavrix::HomeBootstrap {

// The controllers hold timers on the application's scheduler and handles of
// the monitor: they must go while the event loop and the host's messenger
// still exist, not with the process-wide registry after main has returned.
void stop()
{
    ControllerRegistry::instance().clear();
    InputRelay::attach(nullptr);
}

void start(engine::BinaryMessenger* messenger)
{
    if (!HidPlatform::instance())
        HidPluginMacOS::registerWith();
    InputRelay::attach(messenger);
    ControllerRegistry& registry = ControllerRegistry::instance();
    registry.setCurrentRoute(QString::fromLatin1(kHomeRoute));
    if (registry.isRegistered<HomeController>())
        return;
    registry.put(std::make_unique<HomeController>(), false);
    // The touch service's notifications (a monitor found by the scan) are toasts.
    if (auto* touch = registry.find<HidTouchController>()) {
        QObject::connect(
            touch, &HidTouchController::toastRequested, &ToastHub::instance(), [](const QString& key, int durationMs) {
                ToastHub::instance().show(qtTrId(key.toUtf8().constData()), ToastHub::ToastType::success, durationMs);
            });
    }
    // The system display controller's notifications ("加载失败", "设置失败", …) too.
    static const QMetaObject::Connection notifications = QObject::connect(
        &NotificationService::instance(), &NotificationService::shown, &ToastHub::instance(),
        [](const UserNotification& note) {
            const auto type =
                note.kind == UserNotification::Kind::error ? ToastHub::ToastType::error : ToastHub::ToastType::info;
            ToastHub::instance().show(note.title + QStringLiteral(": ") + note.message, type, note.durationMs);
        });
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, &stop);
}

}  // namespace tavrix::HomeBootstrap
