#include "App/app/services/display_settings_controller.h"

#include "App/core/detached_call.h"
#include "App/core/guarded_wait.h"
#include "App/utils/log.h"
#include "App/utils/sp.h"
#include "App/utils/text_format.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavrix {

using namespace display;
using osd::Code;
namespace Keys = PrefKeys;
using Self = DisplaySettingsController;

namespace {

// The order in which a full query asks the monitor.
constexpr Code kQueryOrder[] = {
    Code::volume,          Code::isMuted,   Code::brightness, Code::contrast,    Code::sharpness,
    Code::blueLightFilter, Code::colorMode, Code::redLevel,   Code::greenLevel,  Code::blueLevel,
    Code::sceneMode,       Code::dcrMode,   Code::hdrMode,    Code::aspectRatio, Code::languageCode,
};
constexpr int64_t kSyncLeadInMs = 100;
constexpr int64_t kQueryLeadInMs = 1000;
constexpr int64_t kQueryGapMs = 20;
constexpr int64_t kAnswerWindowMs = 5000;

// What a cache write or refresh running on by itself prints when it fails.
const QString kBackgroundFailure = QStringLiteral("❌ 显示设置后台任务失败: ");

QString hexByte(int value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0'));
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString valueText(const QVariant& value)
{
    return value.typeId() == QMetaType::Double ? text::real(value.toDouble()) : value.toString();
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

// ---- reading one cache entry into a field of the controller ----

QCoro::Task<void> loadInt(Self* self, QString key, int Self::*field)
{
    const auto stored = co_await untilClosed(self->lifetime(), Sp::getInt(key));
    if (stored && *stored >= std::numeric_limits<int>::min() && *stored <= std::numeric_limits<int>::max())
        self->*field = static_cast<int>(*stored);
}

QCoro::Task<void> loadBool(Self* self, QString key, bool Self::*field)
{
    const auto stored = co_await untilClosed(self->lifetime(), Sp::getBool(key));
    if (stored)
        self->*field = *stored;
}

QCoro::Task<void> loadGain(Self* self, QString key, double Self::*field)
{
    const auto stored = co_await untilClosed(self->lifetime(), Sp::getString(key));
    if (!stored)
        co_return;
    bool ok = false;
    const double value = stored->toDouble(&ok);
    if (ok && std::isfinite(value))
        self->*field = value;
}

template <typename E>
QCoro::Task<void> loadEnum(Self* self, QString key, E Self::*field)
{
    const auto stored = co_await untilClosed(self->lifetime(), Sp::getInt(key));
    if (!stored)
        co_return;
    if (const auto member = fromIndex<E>(*stored))
        self->*field = *member;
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
    // initialize() handles its own failures; nothing it raises may be lost.
    startDetached(
        lifetime().watch(), [this] { return initializeReportingFailure(); }, kBackgroundFailure);
}

void DisplaySettingsController::onClose()
{
    m_reconnectTimer.cancel();
    m_osdLost = false;
    m_osd.close();
}

QCoro::Task<void> DisplaySettingsController::initializeReportingFailure()
{
    co_await untilClosed(lifetime(), initialize());
}

QCoro::Task<bool> DisplaySettingsController::initialize()
{
    if (m_osd.isInitialized())
        co_return true;
    // Any step may throw (the cache, the device, the first sync): each one
    // ends in the failure path below instead of escaping the task.
    QString failure;
    bool result = true;
    try {
        Log::i(QStringLiteral("📱 首先从缓存加载设置..."));
        co_await untilClosed(lifetime(), loadAllSettingsFromCache());
        connectOsdDevice();
        if (m_osd.isInitialized()) {
            Log::i(QStringLiteral("🔆 HID亮度控制设备初始化成功"));
            co_await untilClosed(lifetime(), syncAllSettingsFromDevice());
        } else {
            Log::w(QStringLiteral("⚠️ 未找到支持亮度控制的HID设备"));
        }
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (const OwnerClosed&) {
        throw;  // not a failure: this controller is gone
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    if (!failure.isNull()) {
        Log::e(QStringLiteral("❌ 初始化HID亮度控制失败: ") + failure);
        result = false;
        try {
            co_await untilClosed(lifetime(), loadAllSettingsFromCache());
        } catch (const std::exception& error) {
            Log::e(QStringLiteral("❌ 初始化HID亮度控制失败: ") + QString::fromUtf8(error.what()));
        }
    }
    co_return result;
}

bool DisplaySettingsController::connectOsdDevice()
{
    // The subscription belongs to m_osd: it ends at onClose and with this
    // controller, so the handlers never outlive it.
    return m_osd.connect([this](std::span<const uint8_t> report) { parseOSDResponse(report); },
                         [this] { onOsdLost(); });
}

void DisplaySettingsController::onOsdLost()
{
    m_osdLost = true;
    Log::w(QStringLiteral("🔌 显示器已断开，OSD控制不可用，等待显示器重新连接..."));
    m_reconnectTimer = Timer(m_scheduler, m_scheduler.periodic(kReconnectCheckMs, [this] { reconnectOsd(); }));
    emit notify();
}

void DisplaySettingsController::reconnectOsd()
{
    if (!m_osdLost || m_osd.isInitialized())
        return;
    // Until the interface is listed again the old record stays, so changes
    // meanwhile are refused as "not opened" rather than silently dropped.
    if (!OsdChannel::findOsdDevice())
        return;
    bool opened = false;
    try {
        opened = connectOsdDevice();
    } catch (const std::exception& error) {
        Log::e(QStringLiteral("❌ 重新打开OSD接口失败: ") + QString::fromUtf8(error.what()));
    }
    if (!opened)
        return;  // the periodic check tries again
    m_osdLost = false;
    m_reconnectTimer.cancel();
    Log::i(QStringLiteral("🔆 显示器已重新连接，OSD接口已重新打开，正在同步设置..."));
    emit notify();
    startDetached(
        lifetime().watch(), [this] { return syncAllSettingsFromDevice(); }, kBackgroundFailure);
}

// ---------------------------------------------------------------- user changes

template <typename T>
void DisplaySettingsController::storeChange(T& field, T value, void (OsdCommands::*sendToDevice)(T),
                                            const char* cacheKey)
{
    field = value;
    (m_osd.*sendToDevice)(value);
    QVariant stored;
    if constexpr (std::is_enum_v<T>)
        stored = indexOf(value);
    else
        stored = QVariant::fromValue(value);
    startDetached(
        lifetime().watch(),
        [this, key = QString::fromLatin1(cacheKey), stored] { return saveSettingToCache(key, stored); },
        kBackgroundFailure);
}

template <typename T>
void DisplaySettingsController::applyChange(T& field, T value, void (OsdCommands::*sendToDevice)(T),
                                            const char* cacheKey)
{
    storeChange(field, value, sendToDevice, cacheKey);
    emit notify();
}

void DisplaySettingsController::updateBrightness(int value)
{
    applyChange(m_brightness, std::clamp(value, 0, 100), &OsdCommands::setBrightness, Keys::displayBrightness);
}

void DisplaySettingsController::updateContrast(int value)
{
    applyChange(m_contrast, value, &OsdCommands::setContrast, Keys::displayContrast);
}

void DisplaySettingsController::updateSharpness(int value)
{
    applyChange(m_sharpness, value, &OsdCommands::setSharpness, Keys::displaySharpness);
}

void DisplaySettingsController::updateBlueLightFilter(int value)
{
    applyChange(m_blueLightFilter, value, &OsdCommands::setBlueLightFilter, Keys::displayBlueLightFilter);
}

void DisplaySettingsController::updateRedLevel(double value)
{
    applyChange(m_redLevel, value, &OsdCommands::setRedLevel, Keys::displayRedLevel);
}

void DisplaySettingsController::updateGreenLevel(double value)
{
    applyChange(m_greenLevel, value, &OsdCommands::setGreenLevel, Keys::displayGreenLevel);
}

void DisplaySettingsController::updateBlueLevel(double value)
{
    applyChange(m_blueLevel, value, &OsdCommands::setBlueLevel, Keys::displayBlueLevel);
}

void DisplaySettingsController::updateDCR(DCRMode mode)
{
    applyChange(m_dcrMode, mode, &OsdCommands::setDCR, Keys::displayDcrMode);
}

void DisplaySettingsController::updateHDRMode(HDRMode mode)
{
    applyChange(m_hdrMode, mode, &OsdCommands::setHDRMode, Keys::displayHdrMode);
}

void DisplaySettingsController::updateAspectRatio(AspectRatioType ratio)
{
    applyChange(m_aspectRatio, ratio, &OsdCommands::setAspectRatio, Keys::displayAspectRatio);
}

void DisplaySettingsController::updateVolume(int value)
{
    applyChange(m_volume, std::clamp(value, 0, 100), &OsdCommands::setVolume, Keys::displayVolume);
}

void DisplaySettingsController::updateMute(bool muted)
{
    applyChange(m_isMuted, muted, &OsdCommands::setMute, Keys::displayIsMuted);
}

QCoro::Task<void> DisplaySettingsController::updateSceneMode(SceneMode mode)
{
    storeChange(m_sceneMode, mode, &OsdCommands::setSceneMode, Keys::displaySceneMode);
    const auto coupled = coupledColorMode(mode);
    if (coupled && *coupled != m_colorMode) {
        storeChange(m_colorMode, *coupled, &OsdCommands::setColorMode, Keys::displayColorMode);
        Log::i(QStringLiteral("✅ 情景模式 ") + enumText(mode) + QStringLiteral(" 自动设置色彩模式为: ")
               + enumText(*coupled));
    }
    emit notify();
    startDetached(
        lifetime().watch(), [this] { return refreshAllSettings(); }, kBackgroundFailure);
    co_return;
}

QCoro::Task<void> DisplaySettingsController::updateColorMode(ColorMode mode)
{
    if (!colorModeEditableIn(m_sceneMode)) {
        Log::w(QStringLiteral("⚠️ 当前情景模式下色彩模式不可编辑"));
        co_return;
    }
    applyChange(m_colorMode, mode, &OsdCommands::setColorMode, Keys::displayColorMode);
    startDetached(
        lifetime().watch(), [this] { return refreshAllSettings(); }, kBackgroundFailure);
}

// ---------------------------------------------------------------- monitor round trips

QCoro::Task<void> DisplaySettingsController::refreshAllSettings()
{
    Log::i(QStringLiteral("🔄 手动刷新所有设置..."));
    co_await untilClosed(lifetime(), syncAllSettingsFromDevice());
}

QCoro::Task<void> DisplaySettingsController::syncAllSettingsFromDevice()
{
    // (Results of co_await are taken into variables first: GCC 12 leaks the
    // frame of a task awaited inside a condition.)
    co_await untilClosed(lifetime(), m_scheduler.delay(kSyncLeadInMs));
    Log::i(QStringLiteral("🔄 从设备同步所有设置..."));
    co_await untilClosed(lifetime(), queryAllOSDSettings());
    co_await untilClosed(lifetime(), m_scheduler.delay(kAnswerWindowMs));
    co_await untilClosed(lifetime(), saveAllSettingsToCache());
    Log::i(QStringLiteral("✅ 设置同步完成"));
}

QCoro::Task<void> DisplaySettingsController::queryAllOSDSettings()
{
    if (!checkAvailability())
        co_return;
    Log::i(QStringLiteral("🔍 开始批量查询所有OSD设置..."));
    co_await untilClosed(lifetime(), m_scheduler.delay(kQueryLeadInMs));
    bool first = true;
    for (Code code : kQueryOrder) {
        if (!first)
            co_await untilClosed(lifetime(), m_scheduler.delay(kQueryGapMs));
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
    return m_osd.query(code);
}

std::optional<HidWriteResult> DisplaySettingsController::resetOSDMenu()
{
    return m_osd.reset();
}

bool DisplaySettingsController::checkAvailability() const
{
    if (m_osd.isInitialized() && m_osd.hasDevice())
        return true;
    Log::e(QStringLiteral("❌ HID亮度控制未初始化"));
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
    Log::i(QStringLiteral("📱 从本地缓存加载所有设置..."));
    QString failure;
    try {
        co_await untilClosed(lifetime(), loadInt(this, Keys::displayBrightness, &Self::m_brightness));
        co_await untilClosed(lifetime(), loadInt(this, Keys::displayContrast, &Self::m_contrast));
        co_await untilClosed(lifetime(), loadInt(this, Keys::displaySharpness, &Self::m_sharpness));
        co_await untilClosed(lifetime(), loadInt(this, Keys::displayBlueLightFilter, &Self::m_blueLightFilter));
        co_await untilClosed(lifetime(), loadEnum(this, Keys::displayColorMode, &Self::m_colorMode));
        co_await untilClosed(lifetime(), loadGain(this, Keys::displayRedLevel, &Self::m_redLevel));
        co_await untilClosed(lifetime(), loadGain(this, Keys::displayGreenLevel, &Self::m_greenLevel));
        co_await untilClosed(lifetime(), loadGain(this, Keys::displayBlueLevel, &Self::m_blueLevel));
        co_await untilClosed(lifetime(), loadEnum(this, Keys::displaySceneMode, &Self::m_sceneMode));
        co_await untilClosed(lifetime(), loadEnum(this, Keys::displayAspectRatio, &Self::m_aspectRatio));
        co_await untilClosed(lifetime(), loadEnum(this, Keys::displayHdrMode, &Self::m_hdrMode));
        co_await untilClosed(lifetime(), loadEnum(this, Keys::displayGravitySensor, &Self::m_gravitySensor));
        co_await untilClosed(lifetime(), loadEnum(this, Keys::displayDcrMode, &Self::m_dcrMode));
        co_await untilClosed(lifetime(), loadInt(this, Keys::displayVolume, &Self::m_volume));
        co_await untilClosed(lifetime(), loadBool(this, Keys::displayIsMuted, &Self::m_isMuted));
        co_await untilClosed(lifetime(), loadInt(this, Keys::displayLanguageCode, &Self::m_languageCode));
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!failure.isNull()) {
        Log::e(QStringLiteral("❌ 从缓存加载设置失败: ") + failure);
        co_return;
    }
    Log::i(QStringLiteral("✅ 从缓存加载设置完成"));
    Log::i(QStringLiteral("缓存亮度: ") + QString::number(m_brightness));
    Log::i(QStringLiteral("缓存色彩模式: ") + enumText(m_colorMode));
    Log::i(QStringLiteral("缓存情景模式: ") + enumText(m_sceneMode));
    emit notify();
}

QCoro::Task<bool> DisplaySettingsController::writeCacheEntry(QString key, QVariant value)
{
    bool written = false;  // stays false for a value without an entry type
    switch (value.typeId()) {
    case QMetaType::Bool:
        written = co_await untilClosed(lifetime(), Sp::setBool(key, value.toBool()));
        break;
    case QMetaType::Double:
        written = co_await untilClosed(lifetime(), Sp::setString(key, text::real(value.toDouble())));
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
        written = co_await untilClosed(lifetime(), Sp::setInt(key, value.toLongLong()));
        break;
    default:
        break;
    }
    co_return written;
}

QCoro::Task<void> DisplaySettingsController::saveAllSettingsToCache()
{
    Log::i(QStringLiteral("💾 保存所有设置到本地缓存..."));
    for (const auto& [key, value] : cacheEntries()) {
        const bool written = co_await untilClosed(lifetime(), writeCacheEntry(QString::fromLatin1(key), value));
        if (!written) {
            Log::e(QStringLiteral("❌ 保存设置到缓存失败: ") + QString::fromLatin1(key) + QStringLiteral(" 写入失败"));
            co_return;
        }
    }
    Log::i(QStringLiteral("✅ 所有设置已保存到缓存"));
}

QCoro::Task<void> DisplaySettingsController::saveSettingToCache(QString key, QVariant value)
{
    const bool written = co_await untilClosed(lifetime(), writeCacheEntry(key, value));
    if (written) {
        Log::i(QStringLiteral("💾 保存设置到缓存: ") + key + QStringLiteral(" = ") + valueText(value));
    } else {
        Log::e(QStringLiteral("❌ 保存单个设置到缓存失败: ") + key + QStringLiteral(" = ") + valueText(value)
               + QStringLiteral(", 错误: 存储写入失败"));
    }
}

}  // namespace tavrix
