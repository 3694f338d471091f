#include "App/app/services/osd_commands.h"

#include "App/utils/log.h"
#include "App/utils/text_format.h"

namespace tavrix {

using namespace display;
using osd::Code;

namespace {

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

}  // namespace

std::optional<HidWriteResult> OsdCommands::sendSet(Code code, const QString& uiText, int deviceValue)
{
    const auto report = osd::buildSetReport(static_cast<uint8_t>(code), deviceValue);
    Log::i(QLatin1String(osd::settingFor(code)->setOperation) + QStringLiteral(": UI值 ") + uiText
           + QStringLiteral(" → 设备值 ") + QString::number(deviceValue) + QStringLiteral(", 报告: ")
           + osd::formatHex(report));
    return m_channel.send(report);
}

void OsdCommands::setBrightness(int value)
{
    sendSet(Code::brightness, QString::number(value), osd::percentToDevice(value));
}

void OsdCommands::setContrast(int value)
{
    sendSet(Code::contrast, QString::number(value), osd::percentToDevice(value));
}

void OsdCommands::setSharpness(int value)
{
    sendSet(Code::sharpness, QString::number(value), osd::sharpnessToDevice(value));
}

void OsdCommands::setBlueLightFilter(int value)
{
    sendSet(Code::blueLightFilter, QString::number(value), osd::blueLightToDevice(value));
}

void OsdCommands::setColorMode(ColorMode mode)
{
    sendSet(Code::colorMode, enumText(mode), osd::toWire(mode));
}

void OsdCommands::setRedLevel(double value)
{
    sendSet(Code::redLevel, text::real(value), osd::gainToDevice(value));
}

void OsdCommands::setGreenLevel(double value)
{
    sendSet(Code::greenLevel, text::real(value), osd::gainToDevice(value));
}

void OsdCommands::setBlueLevel(double value)
{
    sendSet(Code::blueLevel, text::real(value), osd::gainToDevice(value));
}

void OsdCommands::setSceneMode(SceneMode mode)
{
    sendSet(Code::sceneMode, enumText(mode), osd::toWire(mode));
}

void OsdCommands::setDCR(DCRMode mode)
{
    sendSet(Code::dcrMode, enumText(mode), osd::toWire(mode));
}

void OsdCommands::setHDRMode(HDRMode mode)
{
    sendSet(Code::hdrMode, enumText(mode), osd::toWire(mode));
}

void OsdCommands::setAspectRatio(AspectRatioType ratio)
{
    sendSet(Code::aspectRatio, enumText(ratio), osd::toWire(ratio));
}

std::optional<HidWriteResult> OsdCommands::reset()
{
    return sendSet(Code::reset, QStringLiteral("-"), 1);
}

void OsdCommands::setVolume(int value)
{
    sendSet(Code::volume, QString::number(value), osd::percentToDevice(value));
}

void OsdCommands::setMute(bool muted)
{
    sendSet(Code::isMuted, boolText(muted), osd::muteToWire(muted));
}

bool OsdCommands::set(Code code, const QVariant& uiValue)
{
    switch (code) {
    case Code::brightness:
        setBrightness(uiValue.toInt());
        return true;
    case Code::contrast:
        setContrast(uiValue.toInt());
        return true;
    case Code::sharpness:
        setSharpness(uiValue.toInt());
        return true;
    case Code::blueLightFilter:
        setBlueLightFilter(uiValue.toInt());
        return true;
    case Code::colorMode:
        setColorMode(static_cast<ColorMode>(uiValue.toInt()));
        return true;
    case Code::redLevel:
        setRedLevel(uiValue.toDouble());
        return true;
    case Code::greenLevel:
        setGreenLevel(uiValue.toDouble());
        return true;
    case Code::blueLevel:
        setBlueLevel(uiValue.toDouble());
        return true;
    case Code::sceneMode:
        setSceneMode(static_cast<SceneMode>(uiValue.toInt()));
        return true;
    case Code::dcrMode:
        setDCR(static_cast<DCRMode>(uiValue.toInt()));
        return true;
    case Code::hdrMode:
        setHDRMode(static_cast<HDRMode>(uiValue.toInt()));
        return true;
    case Code::aspectRatio:
        setAspectRatio(static_cast<AspectRatioType>(uiValue.toInt()));
        return true;
    case Code::reset:
        reset();
        return true;
    case Code::volume:
        setVolume(uiValue.toInt());
        return true;
    case Code::isMuted:
        setMute(uiValue.toBool());
        return true;
    case Code::languageCode:
        break;
    }
    return false;
}

std::optional<HidWriteResult> OsdCommands::query(Code code)
{
    const auto report = osd::buildQueryReport(static_cast<uint8_t>(code));
    const osd::Setting* setting = osd::settingFor(code);
    Log::i(QStringLiteral("📥 ") + QLatin1String(setting ? setting->queryOperation : "query") + QStringLiteral(": ")
           + osd::formatHex(report));
    return m_channel.send(report);
}

}  // namespace tavrix
