#include "App/app/modules/display_settings/display_settings_controller.h"

#include "App/core/detached_call.h"
#include "App/core/guarded_wait.h"
#include "App/utils/log.h"
#include "App/utils/sp.h"

#include <algorithm>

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
void DisplaySettingsController::storeChange(T& field, T value, void (Self::*sendToDevice)(T), const char* cacheKey)
{
    field = value;
    (this->*sendToDevice)(value);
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
void DisplaySettingsController::applyChange(T& field, T value, void (Self::*sendToDevice)(T), const char* cacheKey)
{
    storeChange(field, value, sendToDevice, cacheKey);
    emit notify();
}

void DisplaySettingsController::updateBrightness(int value)
{
    applyChange(m_brightness, std::clamp(value, 0, 100), &Self::setDeviceBrightness, Keys::displayBrightness);
}

void DisplaySettingsController::updateContrast(int value)
{
    applyChange(m_contrast, value, &Self::setDeviceContrast, Keys::displayContrast);
}

void DisplaySettingsController::updateSharpness(int value)
{
    applyChange(m_sharpness, value, &Self::setDeviceSharpness, Keys::displaySharpness);
}

void DisplaySettingsController::updateBlueLightFilter(int value)
{
    applyChange(m_blueLightFilter, value, &Self::setDeviceBlueLightFilter, Keys::displayBlueLightFilter);
}

void DisplaySettingsController::updateRedLevel(double value)
{
    applyChange(m_redLevel, value, &Self::setDeviceRedLevel, Keys::displayRedLevel);
}

void DisplaySettingsController::updateGreenLevel(double value)
{
    applyChange(m_greenLevel, value, &Self::setDeviceGreenLevel, Keys::displayGreenLevel);
}

void DisplaySettingsController::updateBlueLevel(double value)
{
    applyChange(m_blueLevel, value, &Self::setDeviceBlueLevel, Keys::displayBlueLevel);
}

void DisplaySettingsController::updateDCR(DCRMode mode)
{
    applyChange(m_dcrMode, mode, &Self::setDeviceDCR, Keys::displayDcrMode);
}

void DisplaySettingsController::updateHDRMode(HDRMode mode)
{
    applyChange(m_hdrMode, mode, &Self::setDeviceHDRMode, Keys::displayHdrMode);
}

void DisplaySettingsController::updateAspectRatio(AspectRatioType ratio)
{
    applyChange(m_aspectRatio, ratio, &Self::setDeviceAspectRatio, Keys::displayAspectRatio);
}

void DisplaySettingsController::updateVolume(int value)
{
    applyChange(m_volume, std::clamp(value, 0, 100), &Self::setDeviceVolume, Keys::displayVolume);
}

void DisplaySettingsController::updateMute(bool muted)
{
    applyChange(m_isMuted, muted, &Self::setDeviceMute, Keys::displayIsMuted);
}

QCoro::Task<void> DisplaySettingsController::updateSceneMode(SceneMode mode)
{
    storeChange(m_sceneMode, mode, &Self::setDeviceSceneMode, Keys::displaySceneMode);
    const auto coupled = coupledColorMode(mode);
    if (coupled && *coupled != m_colorMode) {
        storeChange(m_colorMode, *coupled, &Self::setDeviceRGBMode, Keys::displayColorMode);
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
    applyChange(m_colorMode, mode, &Self::setDeviceRGBMode, Keys::displayColorMode);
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

}  // namespace tavrix
