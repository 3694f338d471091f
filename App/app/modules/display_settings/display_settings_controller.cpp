#include "App/app/modules/display_settings/display_settings_controller.h"

#include "App/utils/log.h"
#include "App/utils/sp.h"
#include "App/utils/text_format.h"

#include <QPointer>

#include <algorithm>
#include <limits>

namespace tavrix {

using namespace display;
using osd::Code;
namespace Keys = PrefKeys;
using Self = DisplaySettingsController;

namespace {

// The order in which a full query asks the monitor.
constexpr Code kQueryOrder[] = {
    Code::volume,   Code::isMuted,   Code::brightness, Code::contrast,  Code::sharpness,
    Code::blueLightFilter, Code::colorMode, Code::redLevel, Code::greenLevel, Code::blueLevel,
    Code::sceneMode, Code::dcrMode, Code::hdrMode, Code::aspectRatio, Code::languageCode,
};
constexpr int64_t kSyncLeadInMs = 100;
constexpr int64_t kQueryLeadInMs = 1000;
constexpr int64_t kQueryGapMs = 20;
constexpr int64_t kAnswerWindowMs = 5000;

// Starts a task without waiting for it; it finishes on its own.
void startDetached(QCoro::Task<void> task)
{
    Q_UNUSED(task);
}

bool colorModeEditableIn(SceneMode mode)
{
    return mode == SceneMode::standard || mode == SceneMode::text;
}

// The colour mode a scene mode forces, if any.
std::optional<ColorMode> coupledColorMode(SceneMode mode)
{
    switch (mode) {
    case SceneMode::game:
    case SceneMode::lowLatency:
    case SceneMode::pcm:
        return ColorMode::cool;
    case SceneMode::movie:
        return ColorMode::warm;
    case SceneMode::standard:
    case SceneMode::text:
        break;
    }
    return std::nullopt;
}

QString hexByte(int value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0'));
}

QString valueText(const QVariant& value)
{
    return value.typeId() == QMetaType::Double ? text::real(value.toDouble()) : value.toString();
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// ---- reading one cache entry into a field, if the controller still lives ----

QCoro::Task<void> loadInt(QPointer<Self> self, QString key, int Self::*field)
{
    const auto stored = co_await Sp::getInt(key);
    if (self && stored && *stored >= std::numeric_limits<int>::min() && *stored <= std::numeric_limits<int>::max())
        self.data()->*field = static_cast<int>(*stored);
}

QCoro::Task<void> loadBool(QPointer<Self> self, QString key, bool Self::*field)
{
    const auto stored = co_await Sp::getBool(key);
    if (self && stored)
        self.data()->*field = *stored;
}

QCoro::Task<void> loadGain(QPointer<Self> self, QString key, double Self::*field)
{
    const auto stored = co_await Sp::getString(key);
    if (!self || !stored)
        co_return;
    bool ok = false;
    const double value = stored->toDouble(&ok);
    if (ok && std::isfinite(value))
        self.data()->*field = value;
}

template <typename E>
QCoro::Task<void> loadEnum(QPointer<Self> self, QString key, E Self::*field)
{
    const auto stored = co_await Sp::getInt(key);
    if (!self || !stored)
        co_return;
    if (const auto member = fromIndex<E>(*stored))
        self.data()->*field = *member;
}

}  // namespace

DisplaySettingsController::DisplaySettingsController(Scheduler& scheduler, QObject* parent)
    : Controller(parent), m_scheduler(scheduler), m_osd(scheduler)
{
}

DisplaySettingsController::~DisplaySettingsController() = default;

bool DisplaySettingsController::isDisplayAdjustmentEnabled() const
{
    return m_sceneMode == SceneMode::standard && m_hdrMode == HDRMode::off && m_dcrMode == DCRMode::off;
}

// ---------------------------------------------------------------- life

void DisplaySettingsController::onInit()
{
    auto task = initialize();
    Q_UNUSED(task);
}

void DisplaySettingsController::onClose()
{
    m_osd.close();
}

QCoro::Task<bool> DisplaySettingsController::initialize()
{
    if (m_osd.isInitialized())
        co_return true;
    QPointer<Self> self(this);
    Log::i(QStringLiteral("📱 首先从缓存加载设置..."));
    co_await loadAllSettingsFromCache();
    if (!self)
        co_return false;

    QString failure;
    try {
        connectOsdDevice();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!failure.isNull()) {
        Log::e(QStringLiteral("❌ 初始化HID亮度控制失败: ") + failure);
        co_await loadAllSettingsFromCache();
        co_return false;
    }
    if (m_osd.isInitialized()) {
        Log::i(QStringLiteral("🔆 HID亮度控制设备初始化成功"));
        co_await syncAllSettingsFromDevice();
        co_return true;
    }
    Log::w(QStringLiteral("⚠️ 未找到支持亮度控制的HID设备"));
    co_return true;
}

bool DisplaySettingsController::connectOsdDevice()
{
    QPointer<Self> self(this);
    return m_osd.connect([self](std::span<const uint8_t> report) {
        if (self)
            self->parseOSDResponse(report);
    });
}

QCoro::Task<bool> DisplaySettingsController::pause(int64_t ms)
{
    QPointer<Self> self(this);
    co_await m_scheduler.delay(ms);
    co_return !self.isNull();
}

// ---------------------------------------------------------------- user changes

void DisplaySettingsController::updateBrightness(int value)
{
    m_brightness = std::clamp(value, 0, 100);
    setDeviceBrightness(m_brightness);
    startDetached(saveSettingToCache(Keys::displayBrightness, m_brightness));
    emit notify();
}

void DisplaySettingsController::updateContrast(int value)
{
    m_contrast = value;
    setDeviceContrast(value);
    startDetached(saveSettingToCache(Keys::displayContrast, value));
    emit notify();
}

void DisplaySettingsController::updateSharpness(int value)
{
    m_sharpness = value;
    setDeviceSharpness(value);
    startDetached(saveSettingToCache(Keys::displaySharpness, value));
    emit notify();
}

void DisplaySettingsController::updateBlueLightFilter(int value)
{
    m_blueLightFilter = value;
    setDeviceBlueLightFilter(value);
    startDetached(saveSettingToCache(Keys::displayBlueLightFilter, value));
    emit notify();
}

void DisplaySettingsController::updateRedLevel(double value)
{
    m_redLevel = value;
    setDeviceRedLevel(value);
    startDetached(saveSettingToCache(Keys::displayRedLevel, value));
    emit notify();
}

void DisplaySettingsController::updateGreenLevel(double value)
{
    m_greenLevel = value;
    setDeviceGreenLevel(value);
    startDetached(saveSettingToCache(Keys::displayGreenLevel, value));
    emit notify();
}

void DisplaySettingsController::updateBlueLevel(double value)
{
    m_blueLevel = value;
    setDeviceBlueLevel(value);
    startDetached(saveSettingToCache(Keys::displayBlueLevel, value));
    emit notify();
}

void DisplaySettingsController::updateDCR(DCRMode mode)
{
    m_dcrMode = mode;
    setDeviceDCR(mode);
    startDetached(saveSettingToCache(Keys::displayDcrMode, indexOf(mode)));
    emit notify();
}

void DisplaySettingsController::updateHDRMode(HDRMode mode)
{
    m_hdrMode = mode;
    setDeviceHDRMode(mode);
    startDetached(saveSettingToCache(Keys::displayHdrMode, indexOf(mode)));
    emit notify();
}

void DisplaySettingsController::updateAspectRatio(AspectRatioType ratio)
{
    m_aspectRatio = ratio;
    setDeviceAspectRatio(ratio);
    startDetached(saveSettingToCache(Keys::displayAspectRatio, indexOf(ratio)));
    emit notify();
}

void DisplaySettingsController::updateVolume(int value)
{
    m_volume = std::clamp(value, 0, 100);
    setDeviceVolume(m_volume);
    startDetached(saveSettingToCache(Keys::displayVolume, m_volume));
    emit notify();
}

void DisplaySettingsController::updateMute(bool muted)
{
    m_isMuted = muted;
    setDeviceMute(muted);
    startDetached(saveSettingToCache(Keys::displayIsMuted, muted));
    emit notify();
}

QCoro::Task<void> DisplaySettingsController::updateSceneMode(SceneMode mode)
{
    m_sceneMode = mode;
    setDeviceSceneMode(mode);
    startDetached(saveSettingToCache(Keys::displaySceneMode, indexOf(mode)));
    const auto coupled = coupledColorMode(mode);
    if (coupled && *coupled != m_colorMode) {
        m_colorMode = *coupled;
        setDeviceRGBMode(*coupled);
        startDetached(saveSettingToCache(Keys::displayColorMode, indexOf(*coupled)));
        Log::i(QStringLiteral("✅ 情景模式 ") + enumText(mode) + QStringLiteral(" 自动设置色彩模式为: ") + enumText(*coupled));
    }
    emit notify();
    startDetached(refreshAllSettings());
    co_return;
}

QCoro::Task<void> DisplaySettingsController::updateColorMode(ColorMode mode)
{
    if (!colorModeEditableIn(m_sceneMode)) {
        Log::w(QStringLiteral("⚠️ 当前情景模式下色彩模式不可编辑"));
        co_return;
    }
    m_colorMode = mode;
    setDeviceRGBMode(mode);
    startDetached(saveSettingToCache(Keys::displayColorMode, indexOf(mode)));
    emit notify();
    startDetached(refreshAllSettings());
}

// ---------------------------------------------------------------- monitor round trips

QCoro::Task<void> DisplaySettingsController::refreshAllSettings()
{
    Log::i(QStringLiteral("🔄 手动刷新所有设置..."));
    co_await syncAllSettingsFromDevice();
}

QCoro::Task<void> DisplaySettingsController::syncAllSettingsFromDevice()
{
    QPointer<Self> self(this);
    if (!co_await pause(kSyncLeadInMs))
        co_return;
    Log::i(QStringLiteral("🔄 从设备同步所有设置..."));
    co_await queryAllOSDSettings();
    if (!self || !co_await pause(kAnswerWindowMs))
        co_return;
    co_await saveAllSettingsToCache();
    if (self)
        Log::i(QStringLiteral("✅ 设置同步完成"));
}

QCoro::Task<void> DisplaySettingsController::queryAllOSDSettings()
{
    if (!checkAvailability())
        co_return;
    Log::i(QStringLiteral("🔍 开始批量查询所有OSD设置..."));
    if (!co_await pause(kQueryLeadInMs))
        co_return;
    bool first = true;
    for (Code code : kQueryOrder) {
        if (!first && !co_await pause(kQueryGapMs))
            co_return;
        first = false;
        if (queryOSDSetting(code) == HidWriteResult::noHandle) {
            Log::e(QStringLiteral("❌ 批量查询失败: HID设备未打开"));
            co_return;
        }
    }
    Log::i(QStringLiteral("✅ 批量查询完成"));
}

std::optional<HidWriteResult> DisplaySettingsController::queryOSDSetting(Code code)
{
    const auto report = osd::buildQueryReport(static_cast<uint8_t>(code));
    const osd::Setting* setting = osd::settingFor(code);
    Log::i(QStringLiteral("📥 ") + QLatin1String(setting ? setting->queryOperation : "query") + QStringLiteral(": ")
           + osd::formatHex(report));
    return m_osd.send(report);
}

bool DisplaySettingsController::checkAvailability() const
{
    if (m_osd.isInitialized() && m_osd.hasDevice())
        return true;
    Log::e(QStringLiteral("❌ HID亮度控制未初始化"));
    return false;
}

// ---------------------------------------------------------------- set operations

void DisplaySettingsController::sendSet(Code code, const QString& uiText, int deviceValue)
{
    const auto report = osd::buildSetReport(static_cast<uint8_t>(code), deviceValue);
    Log::i(QLatin1String(osd::settingFor(code)->setOperation) + QStringLiteral(": UI值 ") + uiText
           + QStringLiteral(" → 设备值 ") + QString::number(deviceValue) + QStringLiteral(", 报告: ")
           + osd::formatHex(report));
    m_osd.send(report);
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

void DisplaySettingsController::resetOSDMenu()
{
    sendSet(Code::reset, QStringLiteral("-"), 1);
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
    case Code::brightness: setDeviceBrightness(uiValue.toInt()); return true;
    case Code::contrast: setDeviceContrast(uiValue.toInt()); return true;
    case Code::sharpness: setDeviceSharpness(uiValue.toInt()); return true;
    case Code::blueLightFilter: setDeviceBlueLightFilter(uiValue.toInt()); return true;
    case Code::colorMode: setDeviceRGBMode(static_cast<ColorMode>(uiValue.toInt())); return true;
    case Code::redLevel: setDeviceRedLevel(uiValue.toDouble()); return true;
    case Code::greenLevel: setDeviceGreenLevel(uiValue.toDouble()); return true;
    case Code::blueLevel: setDeviceBlueLevel(uiValue.toDouble()); return true;
    case Code::sceneMode: setDeviceSceneMode(static_cast<SceneMode>(uiValue.toInt())); return true;
    case Code::dcrMode: setDeviceDCR(static_cast<DCRMode>(uiValue.toInt())); return true;
    case Code::hdrMode: setDeviceHDRMode(static_cast<HDRMode>(uiValue.toInt())); return true;
    case Code::aspectRatio: setDeviceAspectRatio(static_cast<AspectRatioType>(uiValue.toInt())); return true;
    case Code::reset: resetOSDMenu(); return true;
    case Code::volume: setDeviceVolume(uiValue.toInt()); return true;
    case Code::isMuted: setDeviceMute(uiValue.toBool()); return true;
    case Code::languageCode: break;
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
    Log::i(QStringLiteral("命令码: 0x") + hexByte(response->code) + QStringLiteral(", 值: ") + QString::number(response->value));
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
    Log::w(QLatin1String(operation) + QStringLiteral(": 未知设备值 ") + QString::number(value) + QStringLiteral(", 使用默认 ")
           + enumText(fallback));
    return fallback;
}

void DisplaySettingsController::applyResponse(Code code, int value)
{
    QString ui;
    switch (code) {
    case Code::brightness: m_brightness = osd::percentFromDevice(value); ui = QString::number(m_brightness); break;
    case Code::contrast: m_contrast = osd::percentFromDevice(value); ui = QString::number(m_contrast); break;
    case Code::sharpness: m_sharpness = osd::sharpnessFromDevice(value); ui = QString::number(m_sharpness); break;
    case Code::blueLightFilter:
        m_blueLightFilter = osd::blueLightFromDevice(value);
        ui = QString::number(m_blueLightFilter);
        break;
    case Code::colorMode:
        m_colorMode = mapDeviceToEnum<ColorMode>(value, "_mapDeviceToColorMode");
        ui = enumText(m_colorMode);
        break;
    case Code::redLevel: m_redLevel = osd::gainFromDevice(value); ui = text::real(m_redLevel); break;
    case Code::greenLevel: m_greenLevel = osd::gainFromDevice(value); ui = text::real(m_greenLevel); break;
    case Code::blueLevel: m_blueLevel = osd::gainFromDevice(value); ui = text::real(m_blueLevel); break;
    case Code::sceneMode:
        m_sceneMode = mapDeviceToEnum<SceneMode>(value, "_mapDeviceToSceneMode");
        ui = enumText(m_sceneMode);
        break;
    case Code::dcrMode: m_dcrMode = mapDeviceToEnum<DCRMode>(value, "DCR"); ui = enumText(m_dcrMode); break;
    case Code::hdrMode:
        m_hdrMode = mapDeviceToEnum<HDRMode>(value, "_mapDeviceToHDRMode");
        ui = enumText(m_hdrMode);
        break;
    case Code::aspectRatio:
        m_aspectRatio = mapDeviceToEnum<AspectRatioType>(value, "_mapDeviceToAspectRatio");
        ui = enumText(m_aspectRatio);
        break;
    case Code::volume: m_volume = osd::volumeFromDevice(value); ui = QString::number(m_volume); break;
    case Code::isMuted: m_isMuted = osd::muteFromWire(value); ui = boolText(m_isMuted); break;
    case Code::languageCode: m_languageCode = value; ui = QString::number(value); break;
    case Code::reset: return;  // never reported: filtered by the caller
    }
    Log::i(QLatin1String(osd::settingFor(code)->field) + QStringLiteral(": 设备值 ") + QString::number(value)
           + QStringLiteral(" → UI值 ") + ui);
}

// ---------------------------------------------------------------- cache

QList<std::pair<const char*, QVariant>> DisplaySettingsController::cacheEntries() const
{
    return {
        {Keys::displayBrightness, m_brightness},
        {Keys::displayContrast, m_contrast},
        {Keys::displaySharpness, m_sharpness},
        {Keys::displayBlueLightFilter, m_blueLightFilter},
        {Keys::displayColorMode, indexOf(m_colorMode)},
        {Keys::displayRedLevel, m_redLevel},
        {Keys::displayGreenLevel, m_greenLevel},
        {Keys::displayBlueLevel, m_blueLevel},
        {Keys::displaySceneMode, indexOf(m_sceneMode)},
        {Keys::displayAspectRatio, indexOf(m_aspectRatio)},
        {Keys::displayHdrMode, indexOf(m_hdrMode)},
        {Keys::displayGravitySensor, indexOf(m_gravitySensor)},
        {Keys::displayDcrMode, indexOf(m_dcrMode)},
        {Keys::displayVolume, m_volume},
        {Keys::displayIsMuted, m_isMuted},
        {Keys::displayLanguageCode, m_languageCode},
    };
}

QCoro::Task<void> DisplaySettingsController::loadAllSettingsFromCache()
{
    QPointer<Self> self(this);
    Log::i(QStringLiteral("📱 从本地缓存加载所有设置..."));
    QString failure;
    try {
        co_await loadInt(self, Keys::displayBrightness, &Self::m_brightness);
        co_await loadInt(self, Keys::displayContrast, &Self::m_contrast);
        co_await loadInt(self, Keys::displaySharpness, &Self::m_sharpness);
        co_await loadInt(self, Keys::displayBlueLightFilter, &Self::m_blueLightFilter);
        co_await loadEnum(self, Keys::displayColorMode, &Self::m_colorMode);
        co_await loadGain(self, Keys::displayRedLevel, &Self::m_redLevel);
        co_await loadGain(self, Keys::displayGreenLevel, &Self::m_greenLevel);
        co_await loadGain(self, Keys::displayBlueLevel, &Self::m_blueLevel);
        co_await loadEnum(self, Keys::displaySceneMode, &Self::m_sceneMode);
        co_await loadEnum(self, Keys::displayAspectRatio, &Self::m_aspectRatio);
        co_await loadEnum(self, Keys::displayHdrMode, &Self::m_hdrMode);
        co_await loadEnum(self, Keys::displayGravitySensor, &Self::m_gravitySensor);
        co_await loadEnum(self, Keys::displayDcrMode, &Self::m_dcrMode);
        co_await loadInt(self, Keys::displayVolume, &Self::m_volume);
        co_await loadBool(self, Keys::displayIsMuted, &Self::m_isMuted);
        co_await loadInt(self, Keys::displayLanguageCode, &Self::m_languageCode);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!failure.isNull()) {
        Log::e(QStringLiteral("❌ 从缓存加载设置失败: ") + failure);
        co_return;
    }
    if (!self)
        co_return;
    Log::i(QStringLiteral("✅ 从缓存加载设置完成"));
    Log::i(QStringLiteral("缓存亮度: ") + QString::number(m_brightness));
    Log::i(QStringLiteral("缓存色彩模式: ") + enumText(m_colorMode));
    Log::i(QStringLiteral("缓存情景模式: ") + enumText(m_sceneMode));
    emit notify();
}

QCoro::Task<bool> DisplaySettingsController::writeCacheEntry(QString key, QVariant value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        co_return co_await Sp::setBool(key, value.toBool());
    case QMetaType::Double:
        co_return co_await Sp::setString(key, text::real(value.toDouble()));
    case QMetaType::Int:
    case QMetaType::LongLong:
        co_return co_await Sp::setInt(key, value.toLongLong());
    default:
        co_return false;  // no entry type for this value
    }
}

QCoro::Task<void> DisplaySettingsController::saveAllSettingsToCache()
{
    Log::i(QStringLiteral("💾 保存所有设置到本地缓存..."));
    for (const auto& [key, value] : cacheEntries()) {
        if (!co_await writeCacheEntry(QString::fromLatin1(key), value)) {
            Log::e(QStringLiteral("❌ 保存设置到缓存失败: ") + QString::fromLatin1(key) + QStringLiteral(" 写入失败"));
            co_return;
        }
    }
    Log::i(QStringLiteral("✅ 所有设置已保存到缓存"));
}

QCoro::Task<void> DisplaySettingsController::saveSettingToCache(QString key, QVariant value)
{
    if (co_await writeCacheEntry(key, value)) {
        Log::i(QStringLiteral("💾 保存设置到缓存: ") + key + QStringLiteral(" = ") + valueText(value));
    } else {
        Log::e(QStringLiteral("❌ 保存单个设置到缓存失败: ") + key + QStringLiteral(" = ") + valueText(value)
               + QStringLiteral(", 错误: 存储写入失败"));
    }
}

}  // namespace tavrix
