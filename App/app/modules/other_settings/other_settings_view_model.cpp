#include "App/app/modules/other_settings/other_settings_view_model.h"

#include "App/app/services/hid_touch_controller.h"
#include "App/app/services/system_display_controller.h"
#include "App/app/shared/system_display_binding.h"
#include "App/core/controller_registry.h"

namespace tavrix {

// The page reads its controllers once: the OSD and other settings ones are
// permanent, the touch service is the home route's.
OtherSettingsViewModel::OtherSettingsViewModel(QObject* parent)
    : OtherSettingsViewModel(
        *ControllerRegistry::instance().obtain<DisplaySettingsController>(Lifetime::permanent).get(),
        *ControllerRegistry::instance().obtain<OtherSettingsController>(Lifetime::permanent).get(),
        ControllerRegistry::instance().obtain<HidTouchController>(Lifetime::registeredElsewhere).get(), parent)
{
    bindMonitorPicker(
        m_picker, ControllerRegistry::instance().obtain<SystemDisplayController>(Lifetime::registeredElsewhere).get());
}

OtherSettingsViewModel::OtherSettingsViewModel(DisplaySettingsController& osd, OtherSettingsController& controller,
                                               HidTouchController* touch, QObject* parent)
    : QObject(parent),
      m_osd(&osd),
      m_controller(&controller),
      m_touch(touch),
      m_volume(
          100, 100, [this] { return m_osd ? double(m_osd->volume()) : 0.0; },
          [this](double value) {
              if (m_osd)
                  m_osd->updateVolume(static_cast<int>(value));
          })
{
    connect(&osd, &Controller::notify, this, [this] {
        m_volume.refresh();
        emit changed();
    });
    if (touch)
        connect(touch, &HidTouchController::autoConnectEnabledChanged, this, &OtherSettingsViewModel::changed);
}

bool OtherSettingsViewModel::isMuted() const
{
    return m_osd && m_osd->isMuted();
}

void OtherSettingsViewModel::setMuted(bool muted)
{
    if (m_osd)
        m_osd->updateMute(muted);
}

bool OtherSettingsViewModel::touchEnabled() const
{
    return m_touch && m_touch->autoConnectEnabled();
}

void OtherSettingsViewModel::setTouchEnabled(bool enabled)
{
    if (m_touch)
        m_touch->setAutoConnectEnabled(enabled);
}

}  // namespace tavrix
