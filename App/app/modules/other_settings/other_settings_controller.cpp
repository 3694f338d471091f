#include "App/app/modules/other_settings/other_settings_controller.h"

#include "App/app/services/display_settings_controller.h"
#include "App/core/controller_registry.h"
#include "App/core/detached_call.h"
#include "App/utils/log.h"

namespace tavrix {

OtherSettingsController::OtherSettingsController(DisplaySettingsController* osd, QObject* parent)
    : Controller(parent), m_osd(osd)
{
}

void OtherSettingsController::setDialogOpen(bool open)
{
    if (m_dialogOpen == open)
        return;
    m_dialogOpen = open;
    emit notify();
}

void OtherSettingsController::showFactoryResetDialog()
{
    setDialogOpen(true);
}

void OtherSettingsController::cancelFactoryReset()
{
    setDialogOpen(false);
}

bool OtherSettingsController::confirmFactoryReset()
{
    setDialogOpen(false);
    DisplaySettingsController& osd =
        m_osd ? *m_osd : *ControllerRegistry::instance().obtain<DisplaySettingsController>(Lifetime::permanent).get();
    const auto written = osd.resetOSDMenu();
    // No interface at all: nothing was sent, and the re-read still refreshes
    // the cache. An interface that would not take the report: the monitor
    // was not reset, so there is nothing new to read.
    if (written && *written != HidWriteResult::written) {
        Log::w(QStringLiteral("⚠️ 恢复出厂设置报告写入失败，不再同步设置"));
        return false;
    }
    startDetached(osd.syncAllSettingsFromDevice(), QStringLiteral("❌ 恢复出厂设置后同步失败: "));
    return true;
}

}  // namespace tavrix
