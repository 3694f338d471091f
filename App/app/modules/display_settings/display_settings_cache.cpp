// The controller's cached copy of the settings in the preferences store.

#include "App/app/modules/display_settings/display_settings_controller.h"

#include "App/utils/log.h"
#include "App/utils/sp.h"
#include "App/utils/text_format.h"

#include <QPointer>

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
    bool written = false;  // stays false for a value without an entry type
    switch (value.typeId()) {
    case QMetaType::Bool:
        written = co_await Sp::setBool(key, value.toBool());
        break;
    case QMetaType::Double:
        written = co_await Sp::setString(key, text::real(value.toDouble()));
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
        written = co_await Sp::setInt(key, value.toLongLong());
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
        const bool written = co_await writeCacheEntry(QString::fromLatin1(key), value);
        if (!written) {
            Log::e(QStringLiteral("❌ 保存设置到缓存失败: ") + QString::fromLatin1(key) + QStringLiteral(" 写入失败"));
            co_return;
        }
    }
    Log::i(QStringLiteral("✅ 所有设置已保存到缓存"));
}

QCoro::Task<void> DisplaySettingsController::saveSettingToCache(QString key, QVariant value)
{
    const bool written = co_await writeCacheEntry(key, value);
    if (written) {
        Log::i(QStringLiteral("💾 保存设置到缓存: ") + key + QStringLiteral(" = ") + valueText(value));
    } else {
        Log::e(QStringLiteral("❌ 保存单个设置到缓存失败: ") + key + QStringLiteral(" = ") + valueText(value)
               + QStringLiteral(", 错误: 存储写入失败"));
    }
}

}  // namespace tavrix
