#include "input_relay/display/display_enumeration.h"

#include "input_relay/display/system_profiler_report.h"
#include "input_relay/plugin_log.h"

#include <cmath>

namespace tavrix::input_relay {

using engine::EncodableList;
using engine::EncodableMap;
using engine::EncodableValue;

int normalizeRotation(double degrees)
{
    if (!std::isfinite(degrees))
        return 0;
    // Quarter turns, rounded halves away from zero; reduced modulo 4 on the
    // integral double so that no value is out of range for an integer.
    const double quarters = std::round(degrees / 90.0);
    double turn = std::fmod(quarters, 4.0);
    if (turn < 0)
        turn += 4.0;
    return static_cast<int>(turn) * 90;
}

EncodableValue numberOrNull(uint32_t value)
{
    if (value == 0)
        return EncodableValue();
    return EncodableValue(static_cast<int64_t>(value));
}

DisplayEnumeration::DisplayEnumeration(platform::Platform& platform) : m_platform(platform) { }

EncodableList DisplayEnumeration::getDisplayInfo()
{
    // Every display's readings come from one reading of the layout.
    const auto snapshot = displays().holdSnapshot();
    const auto active = displays().activeDisplays(32);
    if (!active) {
        pluginLog(QStringLiteral(" ❌ 获取活动显示器列表失败"));
        return {};
    }
    const platform::DisplayId mainDisplay = displays().mainDisplay();
    EncodableList list;
    list.reserve(active->size());
    for (platform::DisplayId display : *active)
        list.emplace_back(displayMap(display, mainDisplay));
    return list;
}

EncodableMap DisplayEnumeration::displayMap(platform::DisplayId display, platform::DisplayId mainDisplay)
{
    const platform::DisplayBounds bounds = displays().bounds(display);
    EncodableMap map;
    map.set("displayId", static_cast<int64_t>(display));
    map.set("displayName", getDisplayName(display).toStdString());
    map.set("x", bounds.x);
    map.set("y", bounds.y);
    map.set("width", static_cast<double>(displays().pixelsWide(display)));
    map.set("height", static_cast<double>(displays().pixelsHigh(display)));
    map.set("isMain", display == mainDisplay);
    map.set("vendorId", numberOrNull(displays().vendorNumber(display)));
    map.set("productId", numberOrNull(displays().modelNumber(display)));
    map.set("serialNumber", numberOrNull(displays().serialNumber(display)));
    map.set("rotation", static_cast<int64_t>(normalizeRotation(displays().rotation(display))));
    return map;
}

QString DisplayEnumeration::getDisplayName(platform::DisplayId display)
{
    if (const auto screen = displays().screen(display); screen && !screen->name.isEmpty())
        return screen->name;

    if (auto name = getDisplayNameFromSystemProfiler(display)) {
        pluginLog(QStringLiteral(" 📋 显示器 %1 名称来自 system_profiler: %2").arg(display).arg(*name));
        return *name;
    }

    const uint32_t vendor = displays().vendorNumber(display);
    const uint32_t model = displays().modelNumber(display);
    if (vendor != 0 && model != 0) {
        const QString name = QStringLiteral("Display %1-%2").arg(vendor).arg(model);
        pluginLog(
            QStringLiteral(" 🏷️ 显示器 %1 名称由厂商和型号编号生成: %2").arg(display).arg(name));
        return name;
    }

    const QString name =
        display == displays().mainDisplay() ? QStringLiteral("主显示器") : QStringLiteral("显示器 %1").arg(display);
    pluginLog(QStringLiteral(" 🏷️ 显示器 %1 使用默认名称: %2").arg(display).arg(name));
    return name;
}

std::optional<QString> DisplayEnumeration::getDisplayNameFromSystemProfiler(platform::DisplayId)
{
    const SystemProfilerReport report = readDisplayReport(*m_platform.processes, kSystemProfilerTimeoutMs);
    if (!report.plist) {
        pluginLog(QStringLiteral(" ⚠️ system_profiler 未提供显示器名称: %1").arg(report.error));
        return std::nullopt;
    }
    static const QStringList kNameKeys = {QStringLiteral("_name"), QStringLiteral("model"),
                                          QStringLiteral("display_type"), QStringLiteral("res_desc")};
    auto name = findInDisplayItems(*report.plist, [](const QVariantMap& item) -> std::optional<QString> {
        for (const QString& key : kNameKeys) {
            const QVariant value = item.value(key);
            if (value.typeId() == QMetaType::QString && !value.toString().isEmpty())
                return value.toString();
        }
        return std::nullopt;
    });
    if (name)
        pluginLog(QStringLiteral(" 📋 system_profiler 找到显示器名称: %1").arg(*name));
    return name;
}

EncodableMap DisplayEnumeration::getDisplayDeviceInfo(platform::DisplayId display)
{
    EncodableMap info;
    info.set("deviceClass", "Display");
    info.set("vendorId", numberOrNull(displays().vendorNumber(display)));
    info.set("productId", numberOrNull(displays().modelNumber(display)));
    info.set("serialNumber", numberOrNull(displays().serialNumber(display)));
    const QString name = getDisplayName(display);
    if (!name.isEmpty())
        info.set("deviceModel", name.toStdString());
    return info;
}

}  // namespace tavrix::input_relay
