#pragma once
// What the display settings page shows and lets the user do, decided here so
// it is the same with or without a window: which tiles, sliders and groups
// react in which scene/HDR/DCR/colour state, the sliders' value grids, the
// tile colours, and the display selector.

#include "App/app/services/display_settings_controller.h"
#include "App/app/shared/mode_tile_style.h"
#include "App/app/shared/monitor_display_picker.h"
#include "App/app/shared/slider_setting_model.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace tavrix {

class DisplaySettingsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tavrix::DisplaySettingsController* controller READ controller CONSTANT)
    Q_PROPERTY(tavrix::MonitorDisplayPicker* picker READ picker CONSTANT)
    Q_PROPERTY(bool sceneTilesEnabled READ sceneTilesEnabled NOTIFY changed)
    Q_PROPERTY(bool colorTilesEnabled READ colorTilesEnabled NOTIFY changed)
    Q_PROPERTY(bool dcrEnabled READ dcrEnabled NOTIFY changed)
    Q_PROPERTY(int sceneMode READ sceneMode NOTIFY changed)
    Q_PROPERTY(int colorMode READ colorMode NOTIFY changed)
    Q_PROPERTY(int aspectRatio READ aspectRatio NOTIFY changed)
    Q_PROPERTY(int hdrMode READ hdrMode NOTIFY changed)
    Q_PROPERTY(int dcrMode READ dcrMode NOTIFY changed)
    Q_PROPERTY(tavrix::SliderSettingModel* brightness READ brightness CONSTANT)
    Q_PROPERTY(tavrix::SliderSettingModel* contrast READ contrast CONSTANT)
    Q_PROPERTY(tavrix::SliderSettingModel* sharpness READ sharpness CONSTANT)
    Q_PROPERTY(tavrix::SliderSettingModel* blueLightFilter READ blueLightFilter CONSTANT)
    Q_PROPERTY(tavrix::SliderSettingModel* red READ red CONSTANT)
    Q_PROPERTY(tavrix::SliderSettingModel* green READ green CONSTANT)
    Q_PROPERTY(tavrix::SliderSettingModel* blue READ blue CONSTANT)

public:
    // The registry's controller, registered (permanent) when there is none yet.
    explicit DisplaySettingsViewModel(QObject* parent = nullptr);
    DisplaySettingsViewModel(DisplaySettingsController& controller, QObject* parent = nullptr);

    DisplaySettingsController* controller() const { return m_controller; }
    MonitorDisplayPicker* picker() { return &m_picker; }

    // Scene tiles, and the dynamic contrast group: only with HDR off.
    bool sceneTilesEnabled() const;
    bool colorTilesEnabled() const;
    bool dcrEnabled() const { return sceneTilesEnabled(); }
    int sceneMode() const;
    int colorMode() const;
    int aspectRatio() const;
    int hdrMode() const;
    int dcrMode() const;

    SliderSettingModel* brightness() { return &m_brightness; }
    SliderSettingModel* contrast() { return &m_contrast; }
    SliderSettingModel* sharpness() { return &m_sharpness; }
    SliderSettingModel* blueLightFilter() { return &m_blueLightFilter; }
    SliderSettingModel* red() { return &m_red; }
    SliderSettingModel* green() { return &m_green; }
    SliderSettingModel* blue() { return &m_blue; }

    // Taps and choices; a choice on a control that is disabled does nothing.
    Q_INVOKABLE void chooseSceneMode(int mode);
    Q_INVOKABLE void chooseColorMode(int mode);
    Q_INVOKABLE void chooseAspectRatio(int ratio);
    Q_INVOKABLE void chooseHdrMode(int mode);
    Q_INVOKABLE void chooseDcrMode(int mode);

    Q_INVOKABLE tavrix::TileColors sceneTileColors(bool selected, bool enabled, bool hovered) const;
    Q_INVOKABLE tavrix::TileColors colorTileColors(bool selected, bool enabled, bool hovered) const;

signals:
    void changed();

private:
    void controllerNotified();
    // Brightness, contrast, sharpness: scene standard, HDR off, DCR off.
    bool adjustmentEnabled() const;
    // Red, green, blue: colour mode custom.
    bool gainsEnabled() const;

    QPointer<DisplaySettingsController> m_controller;
    MonitorDisplayPicker m_picker;
    SliderSettingModel m_brightness;
    SliderSettingModel m_contrast;
    SliderSettingModel m_sharpness;
    SliderSettingModel m_blueLightFilter;
    SliderSettingModel m_red;
    SliderSettingModel m_green;
    SliderSettingModel m_blue;
};

}  // namespace tavrix
