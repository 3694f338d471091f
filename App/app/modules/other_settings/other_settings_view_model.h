#pragma once
// What the other settings page shows: the display selector, the monitor's
// speaker (mute and a volume slider that stays usable while muted), the touch
// function switch of the touch service, and the factory reset controller.

#include "App/app/modules/other_settings/other_settings_controller.h"
#include "App/app/services/display_settings_controller.h"
#include "App/app/shared/monitor_display_picker.h"
#include "App/app/shared/slider_setting_model.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace tavrix {

class HidTouchController;

class OtherSettingsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tavrix::OtherSettingsController* controller READ controller CONSTANT)
    Q_PROPERTY(tavrix::MonitorDisplayPicker* picker READ picker CONSTANT)
    Q_PROPERTY(tavrix::SliderSettingModel* volume READ volume CONSTANT)
    Q_PROPERTY(bool isMuted READ isMuted WRITE setMuted NOTIFY changed)
    // False while no touch service is registered: the switch is then inert.
    Q_PROPERTY(bool touchAvailable READ touchAvailable NOTIFY changed)
    Q_PROPERTY(bool touchEnabled READ touchEnabled WRITE setTouchEnabled NOTIFY changed)

public:
    // The registry's controllers (the OSD and other settings ones registered
    // when absent; the touch service only when present).
    explicit OtherSettingsViewModel(QObject* parent = nullptr);
    OtherSettingsViewModel(DisplaySettingsController& osd, OtherSettingsController& controller,
                           HidTouchController* touch, QObject* parent = nullptr);

    OtherSettingsController* controller() const { return m_controller; }
    MonitorDisplayPicker* picker() { return &m_picker; }
    SliderSettingModel* volume() { return &m_volume; }
    bool isMuted() const;
    void setMuted(bool muted);
    bool touchAvailable() const { return !m_touch.isNull(); }
    bool touchEnabled() const;
    void setTouchEnabled(bool enabled);

signals:
    void changed();

private:
    QPointer<DisplaySettingsController> m_osd;
    QPointer<OtherSettingsController> m_controller;
    QPointer<HidTouchController> m_touch;
    MonitorDisplayPicker m_picker;
    SliderSettingModel m_volume;
};

}  // namespace tavrix
