#include "input_relay/display/color_profiles.h"

#include "input_relay/display/color_space_names.h"
#include "input_relay/display/display_enumeration.h"
#include "input_relay/display/system_profiler_report.h"
#include "input_relay/plugin_log.h"

#include <QDateTime>
#include <QDir>
#include <QOperatingSystemVersion>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

namespace tavrix::input_relay {

using engine::EncodableList;
using engine::EncodableMap;
using engine::EncodableValue;

namespace {

// ICC data this long holds a whole profile header.
constexpr qsizetype kIccHeaderSize = 128;

QString systemNameOf(const std::optional<platform::ColorSpace>& colorSpace)
{
    return colorSpace ? colorSpace->name : QString();
}

template <typename T>
EncodableValue valueOr(const EncodableMap& map, const char* key, T fallback)
{
    if (const EncodableValue* value = map.find(key))
        return *value;
    return EncodableValue(fallback);
}

}  // namespace

ColorProfiles::ColorProfiles(platform::Platform& platform, DisplayEnumeration& enumeration)
    : m_platform(platform), m_enumeration(enumeration)
{
}

std::optional<platform::ColorSpace> ColorProfiles::createColorSpaceFromName(const QString& name)
{
    return colors().createColorSpace(systemNameForRequest(name));
}

EncodableList ColorProfiles::getAvailableColorSpaces(platform::DisplayId display)
{
    pluginLog(QStringLiteral(" 🎨 获取显示器 %1 的可用色彩空间").arg(display));
    EncodableList list;
    for (const OfferedColorSpace& offered : kOfferedColorSpaces) {
        const auto colorSpace = colors().createColorSpace(QString::fromLatin1(offered.systemName));
        EncodableMap map;
        map.set("name", offered.name);
        map.set("description", offered.description);
        map.set("model", colorSpace ? colorModelName(colorSpace->model).toStdString() : std::string("Unknown"));
        map.set("numberOfComponents", static_cast<int64_t>(colorSpace ? colorSpace->numberOfComponents : 0));
        map.set("isWideGamut", colorSpace && colorSpaceSupportsWideGamut(colorSpace->name));
        map.set("isSupported", colorSpace.has_value());
        list.emplace_back(std::move(map));
    }
    pluginLog(QStringLiteral(" ✅ 找到 %1 个色彩空间").arg(list.size()));
    return list;
}

std::optional<QString>
ColorProfiles::iccProfilePathFromSystemReport(const std::optional<platform::ColorSpace>& colorSpace)
{
    pluginLog(QStringLiteral(" 🔍 查找 ICC 配置文件路径"));
    const SystemProfilerReport report = readDisplayReport(*m_platform.processes, -1);
    std::optional<QString> path;
    if (report.plist) {
        path = findInDisplayItems(*report.plist, [](const QVariantMap& item) -> std::optional<QString> {
            for (const char* key : {"color_profile", "icc_profile"}) {
                const QVariant value = item.value(QLatin1String(key));
                if (value.typeId() == QMetaType::QString)
                    return value.toString();
            }
            return std::nullopt;
        });
    } else {
        pluginLog(QStringLiteral(" ❌ %1").arg(report.error));
    }
    if (!path) {
        if (colorSpace && !colorSpace->iccData.isEmpty())
            pluginLog(QStringLiteral(" ℹ️ 显示器 ICC 数据: %1 bytes").arg(colorSpace->iccData.size()));
        pluginLog(QStringLiteral(" ⚠️ 未找到 ICC 配置文件路径"));
    }
    return path;
}

EncodableMap ColorProfiles::getDetailedColorProfileInfo(platform::DisplayId display,
                                                        const std::optional<platform::ColorSpace>& colorSpace)
{
    EncodableMap detail;
    const QString name = systemNameOf(colorSpace);
    if (!name.isEmpty()) {
        detail.set("description", profileDescription(name).toStdString());
        detail.set("profileType", profileType(name).toStdString());
    }
    for (const auto& [key, value] : m_enumeration.getDisplayDeviceInfo(display))
        detail.set(key, value);

    if (!colorSpace || colorSpace->iccData.isEmpty()) {
        detail.set("hasICCData", false);
        return detail;
    }
    const qsizetype size = colorSpace->iccData.size();
    detail.set("dataSize", static_cast<int64_t>(size));
    detail.set("hasICCData", true);
    if (size >= kIccHeaderSize) {
        detail.set("iccVersion", "ICC Profile");
        detail.set("iccSize", static_cast<int64_t>(size));
        detail.set("creationDate", "Unknown");
    }
    return detail;
}

std::optional<QString> ColorProfiles::getColorProfilePathFromCoreGraphics(platform::DisplayId display)
{
    const auto colorSpace = colors().displayColorSpace(display);
    if (!colorSpace || colorSpace->iccData.isEmpty())
        return std::nullopt;
    // The user's own runtime folder (mode 0700), never a shared one where
    // another local user could take this predictable name first.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString path = QDir(folder).filePath(QStringLiteral("display_profile_%1.icc").arg(display));
    // Written beside and renamed over the old file.
    QSaveFile file(path);
    if (folder.isEmpty() || !file.open(QIODevice::WriteOnly)
        || file.write(colorSpace->iccData) != colorSpace->iccData.size() || !file.commit()) {
        pluginLog(QStringLiteral(" ❌ 写入 ICC 文件失败: %1 (%2)").arg(path, file.errorString()));
        return std::nullopt;
    }
    pluginLog(QStringLiteral(" 💾 ICC 配置文件已写入: %1").arg(path));
    return path;
}

EncodableMap ColorProfiles::getDisplayColorProfile(platform::DisplayId display)
{
    pluginLog(QStringLiteral(" 🎨 获取显示器 %1 的色彩配置文件").arg(display));
    const auto colorSpace = colors().displayColorSpace(display);
    const QString systemName = systemNameOf(colorSpace);
    const QString name = systemName.isEmpty() ? QStringLiteral("Unknown") : systemName;
    const int model = colorSpace ? colorSpace->model : -1;
    const int components = colorSpace ? colorSpace->numberOfComponents : 0;

    const std::optional<QString> iccPath = iccProfilePathFromSystemReport(colorSpace);
    const EncodableMap detail = getDetailedColorProfileInfo(display, colorSpace);
    const bool isSystem = isSystemColorProfile(systemName);
    const bool hasIcc = colorSpace && !colorSpace->iccData.isEmpty();

    EncodableMap profile;
    profile.set("name", name.toStdString());
    profile.set("description", valueOr(detail, "description", "标准色彩空间"));
    profile.set("model", colorModelName(model).toStdString());
    profile.set("numberOfComponents", static_cast<int64_t>(components));
    profile.set("isWideGamut", colorSpaceSupportsWideGamut(systemName));
    profile.set("iccProfilePath", iccPath ? EncodableValue(iccPath->toStdString()) : EncodableValue());
    profile.set("profileType", valueOr(detail, "profileType", "Unknown"));
    profile.set("profileURL", valueOr(detail, "profileURL", EncodableValue()));
    profile.set("dataSize", valueOr(detail, "dataSize", int64_t{0}));
    profile.set("creationDate", valueOr(detail, "creationDate", EncodableValue()));
    profile.set("deviceClass", valueOr(detail, "deviceClass", "Unknown"));
    profile.set("deviceManufacturer", valueOr(detail, "deviceManufacturer", EncodableValue()));
    profile.set("deviceModel", valueOr(detail, "deviceModel", EncodableValue()));
    profile.set("profileSource", "Core Graphics");
    profile.set("lastUpdated", static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
    profile.set("isSystemProfile", isSystem);
    profile.set("isCustomProfile", hasIcc && !isSystem);

    if (const auto fullPath = getColorProfilePathFromCoreGraphics(display))
        profile.set("fullProfilePath", fullPath->toStdString());

    pluginLog(QStringLiteral(" ✅ 配置文件类型: %1, 大小: %2 bytes")
                  .arg(QString::fromStdString(toDebugString(*profile.find("profileType"))))
                  .arg(QString::fromStdString(toDebugString(*profile.find("dataSize")))));
    return profile;
}

QString ColorProfiles::displaySettingsScript(int majorVersion, QString* target)
{
    const bool settingsApp = majorVersion >= 13;
    if (target)
        *target = settingsApp ? QStringLiteral("System Settings") : QStringLiteral("System Preferences");
    const QStringList lines = settingsApp
        ? QStringList{QStringLiteral("tell application \"System Settings\""),
                      QStringLiteral("  activate"),
                      QStringLiteral("  delay 0.5"),
                      QStringLiteral("  reveal pane id \"com.apple.Displays-Settings.extension\""),
                      QStringLiteral("  delay 0.5"),
                      QStringLiteral("end tell")}
        : QStringList{QStringLiteral("tell application \"System Preferences\""),
                      QStringLiteral("  activate"),
                      QStringLiteral("  delay 0.5"),
                      QStringLiteral("  reveal pane \"com.apple.preference.displays\""),
                      QStringLiteral("  delay 0.5"),
                      QStringLiteral("end tell")};
    return lines.join(QLatin1Char('\n'));
}

bool ColorProfiles::setDisplayColorSpace(platform::DisplayId display, const QString& colorSpaceName)
{
    pluginLog(QStringLiteral(" 🎨 设置显示器 %1 色彩空间: %2").arg(display).arg(colorSpaceName));
    const QString normalised = normalizeColorSpaceName(colorSpaceName);
    pluginLog(QStringLiteral(" 🔄 名称规范化: '%1' -> '%2'").arg(colorSpaceName, normalised));

    if (!createColorSpaceFromName(colorSpaceName)) {
        pluginLog(QStringLiteral(" ❌ 无法创建色彩空间: %1 (规范化: %2)").arg(colorSpaceName, normalised));
        return false;
    }
    pluginLog(QStringLiteral(" ✅ 色彩空间已创建: %1").arg(normalised));
    pluginPrint(QStringLiteral("🔧 尝试使用ColorSync设置色彩空间..."));
    pluginPrint(QStringLiteral("🔧 尝试使用AppleScript打开显示器设置..."));

    const QOperatingSystemVersion version = QOperatingSystemVersion::current();
    const int major = std::max(version.majorVersion(), 0);
    const int minor = std::max(version.minorVersion(), 0);
    QString target;
    const QString script = displaySettingsScript(major, &target);
    pluginPrint(QStringLiteral("🔧 检测到系统版本: macOS %1.%2, 使用: %3").arg(major).arg(minor).arg(target));

    const platform::ProcessResult result =
        m_platform.processes->run(QStringLiteral("/usr/bin/osascript"), {QStringLiteral("-e"), script}, -1);
    if (result.started && result.exitCode == 0) {
        pluginPrint(QStringLiteral("✅ AppleScript执行成功"));
        pluginLog(QStringLiteral(" ✅ 已通过 AppleScript 方法设置色彩空间"));
        return true;
    }
    pluginPrint(QStringLiteral("❌ AppleScript执行失败"));
    pluginLog(QStringLiteral(" ❌ 色彩空间设置失败, 可能需要管理员权限或手动设置"));
    return false;
}

}  // namespace tavrix::input_relay
