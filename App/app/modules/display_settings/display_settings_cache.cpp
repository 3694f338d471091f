// The controller's cached copy of the settings in the preferences store.

#include "App/app/modules/display_settings/display_settings_controller.h"

#include "App/core/guarded_wait.h"
#include "App/utils/log.h"
#include "App/utils/sp.h"
#include "App/utils/text_format.h"

#include <cmath>
#include <limits>

namespace tavrix {

using namespace display;
namespace Keys = PrefKeys;
using Self = DisplaySettingsController;

namespace {

QString valueText(const QVariant& value)
{
    return value.typeId() == QMetaType::Double ? text::real(value.toDouble()) : value.toString();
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
