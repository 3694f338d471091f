// The controller's side of the OSD protocol: set operations and the
// monitor's answers.

#include "App/app/modules/display_settings/display_settings_controller.h"

#include "App/utils/log.h"
#include "App/utils/text_format.h"

namespace tavrix {

using namespace display;
using osd::Code;

namespace {

QString hexByte(int value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0'));
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

}  // namespace

std::optional<HidWriteResult> DisplaySettingsController::sendSet(Code code, const QString& uiText, int deviceValue)
{
    const auto report = osd::buildSetReport(static_cast<uint8_t>(code), deviceValue);
    Log::i(QLatin1String(osd::settingFor(code)->setOperation) + QStringLiteral(": UI值 ") + uiText
           + QStringLiteral(" → 设备值 ") + QString::number(deviceValue) + QStringLiteral(", 报告: ")
           + osd::formatHex(report));
    return m_osd.send(report);
}

void DisplaySettingsController::setDeviceBrightness(int value)
{
    sendSet(Code::brightness, QString::number(value), osd::percentToDevice(value));
}

void DisplaySettingsController::setDeviceContrast(int value)
{
    sendSet(Code::contrast, QString::number(value), osd::percentToDevice(value));
}

void DisplaySettingsController::setDeviceSharpness(int value)
{
    sendSet(Code::sharpness, QString::number(value), osd::sharpnessToDevice(value));
}

void DisplaySettingsController::setDeviceBlueLightFilter(int value)
{
    sendSet(Code::blueLightFilter, QString::number(value), osd::blueLightToDevice(value));
}

void DisplaySettingsController::setDeviceRGBMode(ColorMode mode)
{
    sendSet(Code::colorMode, enumText(mode), osd::toWire(mode));
}

void DisplaySettingsController::setDeviceRedLevel(double value)
{
    sendSet(Code::redLevel, text::real(value), osd::gainToDevice(value));
}

void DisplaySettingsController::setDeviceGreenLevel(double value)
{
    sendSet(Code::greenLevel, text::real(value), osd::gainToDevice(value));
}

void DisplaySettingsController::setDeviceBlueLevel(double value)
{
    sendSet(Code::blueLevel, text::real(value), osd::gainToDevice(value));
}

void DisplaySettingsController::setDeviceSceneMode(SceneMode mode)
{
    sendSet(Code::sceneMode, enumText(mode), osd::toWire(mode));
}

void DisplaySettingsController::setDeviceDCR(DCRMode mode)
{
    sendSet(Code::dcrMode, enumText(mode), osd::toWire(mode));
}

void DisplaySettingsController::setDeviceHDRMode(HDRMode mode)
{
    sendSet(Code::hdrMode, enumText(mode), osd::toWire(mode));
}

void DisplaySettingsController::setDeviceAspectRatio(AspectRatioType ratio)
{
    sendSet(Code::aspectRatio, enumText(ratio), osd::toWire(ratio));
}

std::optional<HidWriteResult> DisplaySettingsController::resetOSDMenu()
{
    return sendSet(Code::reset, QStringLiteral("-"), 1);
}

void DisplaySettingsController::setDeviceVolume(int value)
{
    sendSet(Code::volume, QString::number(value), osd::percentToDevice(value));
}

void DisplaySettingsController::setDeviceMute(bool muted)
{
    sendSet(Code::isMuted, boolText(muted), osd::muteToWire(muted));
}

bool DisplaySettingsController::setDeviceSetting(Code code, const QVariant& uiValue)
{
    switch (code) {
    case Code::brightness:
        setDeviceBrightness(uiValue.toInt());
        return true;
    case Code::contrast:
        setDeviceContrast(uiValue.toInt());
        return true;
    case Code::sharpness:
        setDeviceSharpness(uiValue.toInt());
        return true;
    case Code::blueLightFilter:
        setDeviceBlueLightFilter(uiValue.toInt());
        return true;
    case Code::colorMode:
        setDeviceRGBMode(static_cast<ColorMode>(uiValue.toInt()));
        return true;
    case Code::redLevel:
        setDeviceRedLevel(uiValue.toDouble());
        return true;
    case Code::greenLevel:
        setDeviceGreenLevel(uiValue.toDouble());
        return true;
    case Code::blueLevel:
        setDeviceBlueLevel(uiValue.toDouble());
        return true;
    case Code::sceneMode:
        setDeviceSceneMode(static_cast<SceneMode>(uiValue.toInt()));
        return true;
    case Code::dcrMode:
        setDeviceDCR(static_cast<DCRMode>(uiValue.toInt()));
        return true;
    case Code::hdrMode:
        setDeviceHDRMode(static_cast<HDRMode>(uiValue.toInt()));
        return true;
    case Code::aspectRatio:
        setDeviceAspectRatio(static_cast<AspectRatioType>(uiValue.toInt()));
        return true;
    case Code::reset:
        resetOSDMenu();
        return true;
    case Code::volume:
        setDeviceVolume(uiValue.toInt());
        return true;
    case Code::isMuted:
        setDeviceMute(uiValue.toBool());
        return true;
    case Code::languageCode:
        break;
    }
    return false;
}

// ---------------------------------------------------------------- responses

void DisplaySettingsController::parseOSDResponse(std::span<const uint8_t> report)
{
    Log::i(QStringLiteral("📥 解析响应数据: ") + osd::formatHex(report));
    const auto response = osd::parseResponse(report);
    if (!response) {
        Log::w(QStringLiteral("⚠️ 响应数据为空或长度不足"));
        return;
    }
    Log::i(QStringLiteral("命令码: 0x") + hexByte(response->code) + QStringLiteral(", 值: ")
           + QString::number(response->value));
    if (osd::isReportedSetting(response->code)) {
        applyResponse(static_cast<Code>(response->code), response->value);
    } else {
        Log::e(QStringLiteral("⚠️ 未知命令: 0x") + hexByte(response->code) + QStringLiteral(", 值: ")
               + QString::number(response->value));
    }
    emit notify();
    emit osdResponseReceived(response->code);
}

template <typename E>
E DisplaySettingsController::mapDeviceToEnum(int value, const char* operation)
{
    if (const auto member = osd::fromWire<E>(value))
        return *member;
    const E fallback = osd::wireFallback<E>();
    Log::w(QLatin1String(operation) + QStringLiteral(": 未知设备值 ") + QString::number(value)
           + QStringLiteral(", 使用默认 ") + enumText(fallback));
    return fallback;
}

void DisplaySettingsController::applyResponse(Code code, int value)
{
    QString ui;
    switch (code) {
    case Code::brightness:
        m_brightness = osd::percentFromDevice(value);
        ui = QString::number(m_brightness);
        break;
    case Code::contrast:
        m_contrast = osd::percentFromDevice(value);
        ui = QString::number(m_contrast);
        break;
    case Code::sharpness:
        m_sharpness = osd::sharpnessFromDevice(value);
        ui = QString::number(m_sharpness);
        break;
    case Code::blueLightFilter:
        m_blueLightFilter = osd::blueLightFromDevice(value);
        ui = QString::number(m_blueLightFilter);
        break;
    case Code::colorMode:
        m_colorMode = mapDeviceToEnum<ColorMode>(value, "_mapDeviceToColorMode");
        ui = enumText(m_colorMode);
        break;
    case Code::redLevel:
        m_redLevel = osd::gainFromDevice(value);
        ui = text::real(m_redLevel);
        break;
    case Code::greenLevel:
        m_greenLevel = osd::gainFromDevice(value);
        ui = text::real(m_greenLevel);
        break;
    case Code::blueLevel:
        m_blueLevel = osd::gainFromDevice(value);
        ui = text::real(m_blueLevel);
        break;
    case Code::sceneMode:
        m_sceneMode = mapDeviceToEnum<SceneMode>(value, "_mapDeviceToSceneMode");
        ui = enumText(m_sceneMode);
        break;
    case Code::dcrMode:
        m_dcrMode = mapDeviceToEnum<DCRMode>(value, "DCR");
        ui = enumText(m_dcrMode);
        break;
    case Code::hdrMode:
        m_hdrMode = mapDeviceToEnum<HDRMode>(value, "_mapDeviceToHDRMode");
        ui = enumText(m_hdrMode);
        break;
    case Code::aspectRatio:
        m_aspectRatio = mapDeviceToEnum<AspectRatioType>(value, "_mapDeviceToAspectRatio");
        ui = enumText(m_aspectRatio);
        break;
    case Code::volume:
        m_volume = osd::volumeFromDevice(value);
        ui = QString::number(m_volume);
        break;
    case Code::isMuted:
        m_isMuted = osd::muteFromWire(value);
        ui = boolText(m_isMuted);
        break;
    case Code::languageCode:
        m_languageCode = value;
        ui = QString::number(value);
        break;
    case Code::reset:
        return;  // never reported: filtered by the caller
    }
    Log::i(QLatin1String(osd::settingFor(code)->field) + QStringLiteral(": 设备值 ") + QString::number(value)
           + QStringLiteral(" → UI值 ") + ui);
}

}  // namespace tavrix
