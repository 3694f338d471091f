#include "App/app/modules/system_display_settings/system_display_page_binding.h"

#include "App/app/modules/system_display_settings/system_display_view_model.h"
#include "App/app/services/system_display_controller.h"
#include "App/app/shared/system_display_binding.h"
#include "App/core/detached_call.h"

#include <QPointer>

namespace tavrix {

namespace {

// Runs one of the controller's changes; nothing once the controller ended.
void change(SystemDisplayController& controller, std::function<QCoro::Task<void>(SystemDisplayController&)> work,
            const QString& failurePrefix)
{
    QPointer<SystemDisplayController> target(&controller);
    startDetached(
        controller.lifetime().watch(), [target, work = std::move(work)] { return work(*target); }, failurePrefix);
}

}  // namespace

void bindSystemDisplayPage(SystemDisplayViewModel& page, SystemDisplayController& controller)
{
    QPointer<SystemDisplayController> source(&controller);
    auto update = [&page, source] {
        if (source)
            page.setState(snapshotOf(*source));
    };
    QObject::connect(&controller, &Controller::notify, &page, update);
    update();

    QObject::connect(&page, &SystemDisplayViewModel::displaySelected, &controller,
                     &SystemDisplayController::selectDisplayById);
    QObject::connect(&page, &SystemDisplayViewModel::resolutionRequested, &controller,
                     [&controller](qint64 id, qint64 width, qint64 height) {
                         change(
                             controller, [=](auto& c) { return c.setDisplayResolution(id, width, height); },
                             QStringLiteral("设置分辨率失败: "));
                     });
    QObject::connect(&page, &SystemDisplayViewModel::refreshRateRequested, &controller,
                     [&controller](qint64 id, double rate) {
                         change(
                             controller, [=](auto& c) { return c.setDisplayRefreshRate(id, rate); },
                             QStringLiteral("设置刷新率失败: "));
                     });
    QObject::connect(&page, &SystemDisplayViewModel::rotationRequested, &controller,
                     [&controller](qint64 id, qint64 rotation) {
                         change(
                             controller, [=](auto& c) { return c.setDisplayRotation(id, rotation); },
                             QStringLiteral("设置旋转角度失败: "));
                     });
    QObject::connect(&page, &SystemDisplayViewModel::colorSpaceRequested, &controller,
                     [&controller](qint64 id, const QString& name) {
                         change(
                             controller, [=](auto& c) { return c.setDisplayColorSpace(id, name); },
                             QStringLiteral("设置颜色空间失败: "));
                     });
    QObject::connect(&page, &SystemDisplayViewModel::openSettingsRequested, &controller, [&controller] {
        change(
            controller, [](auto& c) { return c.openSystemDisplaySettings(); },
            QStringLiteral("打开系统显示设置失败: "));
    });
}

}  // namespace tavrix
