#include "App/app/modules/display_settings/display_settings_view_model.h"

#include "App/app/services/system_display_controller.h"
#include "App/app/shared/system_display_binding.h"
#include "App/core/controller_registry.h"
#include "App/core/detached_call.h"

namespace tavrix {

using namespace display;

namespace {

using Self = DisplaySettingsController;

// A slider over an integer setting: the value it produces is truncated.
SliderSettingModel::Writer intWriter(QPointer<Self> controller, void (Self::*update)(int))
{
    return [controller, update](double value) {
        if (controller)
            (controller->*update)(static_cast<int>(value));
    };
}

SliderSettingModel::Writer realWriter(QPointer<Self> controller, void (Self::*update)(double))
{
    return [controller, update](double value) {
        if (controller)
            (controller->*update)(value);
    };
}

template <typename Field>
SliderSettingModel::Reader reader(QPointer<Self> controller, Field (Self::*field)() const)
{
    return [controller, field] { return controller ? static_cast<double>((controller->*field)()) : 0.0; };
}

}  // namespace

// The page reads its controllers once: the OSD one is permanent, the system
// display one (for the display selector) is the home controller's.
DisplaySettingsViewModel::DisplaySettingsViewModel(QObject* parent)
    : DisplaySettingsViewModel(
        *ControllerRegistry::instance().obtain<DisplaySettingsController>(Lifetime::permanent).get(), parent)
{
    bindMonitorPicker(
        m_picker, ControllerRegistry::instance().obtain<SystemDisplayController>(Lifetime::registeredElsewhere).get());
}

DisplaySettingsViewModel::DisplaySettingsViewModel(DisplaySettingsController& controller, QObject* parent)
    : QObject(parent),
      m_controller(&controller),
      m_brightness(100, 100, reader(&controller, &Self::brightness), intWriter(&controller, &Self::updateBrightness),
                   [this] { return adjustmentEnabled(); }),
      m_contrast(100, 100, reader(&controller, &Self::contrast), intWriter(&controller, &Self::updateContrast),
                 [this] { return adjustmentEnabled(); }),
      m_sharpness(4, 4, reader(&controller, &Self::sharpness), intWriter(&controller, &Self::updateSharpness),
                  [this] { return adjustmentEnabled(); }),
      m_blueLightFilter(100, 4, reader(&controller, &Self::blueLightFilter),
                        intWriter(&controller, &Self::updateBlueLightFilter)),
      m_red(100, 100, reader(&controller, &Self::redLevel), realWriter(&controller, &Self::updateRedLevel),
            [this] { return gainsEnabled(); }),
      m_green(100, 100, reader(&controller, &Self::greenLevel), realWriter(&controller, &Self::updateGreenLevel),
              [this] { return gainsEnabled(); }),
      m_blue(100, 100, reader(&controller, &Self::blueLevel), realWriter(&controller, &Self::updateBlueLevel),
             [this] { return gainsEnabled(); })
{
    connect(&controller, &Controller::notify, this, &DisplaySettingsViewModel::controllerNotified);
}

void DisplaySettingsViewModel::controllerNotified()
{
    for (auto* slider : {&m_brightness, &m_contrast, &m_sharpness, &m_blueLightFilter, &m_red, &m_green, &m_blue})
        slider->refresh();
    emit changed();
}

bool DisplaySettingsViewModel::sceneTilesEnabled() const
{
    return m_controller && m_controller->hdrMode() == HDRMode::off;
}

bool DisplaySettingsViewModel::adjustmentEnabled() const
{
    return m_controller && m_controller->isDisplayAdjustmentEnabled();
}

bool DisplaySettingsViewModel::gainsEnabled() const
{
    return m_controller && m_controller->colorMode() == ColorMode::custom;
}

bool DisplaySettingsViewModel::colorTilesEnabled() const
{
    return m_controller
        && (m_controller->sceneMode() == SceneMode::standard || m_controller->sceneMode() == SceneMode::text);
}

int DisplaySettingsViewModel::sceneMode() const
{
    return m_controller ? indexOf(m_controller->sceneMode()) : -1;
}

int DisplaySettingsViewModel::colorMode() const
{
    return m_controller ? indexOf(m_controller->colorMode()) : -1;
}

int DisplaySettingsViewModel::aspectRatio() const
{
    return m_controller ? indexOf(m_controller->aspectRatio()) : -1;
}

int DisplaySettingsViewModel::hdrMode() const
{
    return m_controller ? indexOf(m_controller->hdrMode()) : -1;
}

int DisplaySettingsViewModel::dcrMode() const
{
    return m_controller ? indexOf(m_controller->dcrMode()) : -1;
}

void DisplaySettingsViewModel::chooseSceneMode(int mode)
{
    const auto value = fromIndex<SceneMode>(mode);
    if (m_controller && value && sceneTilesEnabled())
        startDetached(m_controller->updateSceneMode(*value), QStringLiteral("❌ 切换场景模式失败: "));
}

void DisplaySettingsViewModel::chooseColorMode(int mode)
{
    const auto value = fromIndex<ColorMode>(mode);
    if (m_controller && value && colorTilesEnabled())
        startDetached(m_controller->updateColorMode(*value), QStringLiteral("❌ 切换色彩模式失败: "));
}

void DisplaySettingsViewModel::chooseAspectRatio(int ratio)
{
    if (const auto value = fromIndex<AspectRatioType>(ratio); m_controller && value)
        m_controller->updateAspectRatio(*value);
}

void DisplaySettingsViewModel::chooseHdrMode(int mode)
{
    if (const auto value = fromIndex<HDRMode>(mode); m_controller && value)
        m_controller->updateHDRMode(*value);
}

void DisplaySettingsViewModel::chooseDcrMode(int mode)
{
    if (const auto value = fromIndex<DCRMode>(mode); m_controller && value && dcrEnabled())
        m_controller->updateDCR(*value);
}

TileColors DisplaySettingsViewModel::sceneTileColors(bool selected, bool enabled, bool hovered) const
{
    return tile_style::colors(tile_style::Kind::scene, selected, enabled, hovered);
}

TileColors DisplaySettingsViewModel::colorTileColors(bool selected, bool enabled, bool hovered) const
{
    return tile_style::colors(tile_style::Kind::color, selected, enabled, hovered);
}

}  // namespace tavrix
