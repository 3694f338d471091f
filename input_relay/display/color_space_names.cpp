#include "input_relay/display/color_space_names.h"

#include <QStringList>

#include <utility>

namespace tavrix::input_relay {

const std::array<OfferedColorSpace, 7> kOfferedColorSpaces = {{
    {"sRGB", "sRGB IEC61966-2.1", "kCGColorSpaceSRGB"},
    {"Adobe RGB", "Adobe RGB (1998)", "kCGColorSpaceAdobeRGB1998"},
    {"DCI-P3", "DCI-P3", "kCGColorSpaceDCIP3"},
    {"Display P3", "Display P3", "kCGColorSpaceDisplayP3"},
    {"Rec. 2020", "Rec. ITU-R BT.2020-2", "kCGColorSpaceITUR_2020"},
    // The ProPhoto entry deliberately maps onto Adobe RGB (1998), and the
    // generic entry onto the linear generic space.
    {"ProPhoto RGB", "ProPhoto RGB", "kCGColorSpaceAdobeRGB1998"},
    {"Generic RGB", "Generic RGB Profile", "kCGColorSpaceGenericRGBLinear"},
}};

namespace {

bool containsAny(const QString& text, const QStringList& keys)
{
    for (const QString& key : keys)
        if (text.contains(key))
            return true;
    return false;
}

}  // namespace

QString normalizeColorSpaceName(const QString& name)
{
    const QString lower = name.toLower();
    const auto has = [&](const char* key) { return lower.contains(QLatin1String(key)); };
    if (has("srgb") || has("iec61966"))
        return QStringLiteral("sRGB");
    if (has("adobe rgb"))
        return QStringLiteral("Adobe RGB");
    if (has("adobe") && has("1998"))
        return QStringLiteral("Adobe RGB");
    if (has("dci") && has("p3"))
        return QStringLiteral("DCI-P3");
    if (has("display") && has("p3"))
        return QStringLiteral("Display P3");
    if (has("rec") && (has("2020") || has("bt.2020") || has("itur")))
        return QStringLiteral("Rec. 2020");
    if (has("prophoto"))
        return QStringLiteral("ProPhoto RGB");
    if (has("generic") && has("rgb"))
        return QStringLiteral("Generic RGB");
    return name;
}

QString systemNameForRequest(const QString& requestedName)
{
    static const std::pair<const char*, const char*> kByNormalisedName[] = {
        {"srgb", "kCGColorSpaceSRGB"},
        {"adobe rgb", "kCGColorSpaceAdobeRGB1998"},
        {"dci-p3", "kCGColorSpaceDCIP3"},
        {"display p3", "kCGColorSpaceDisplayP3"},
        {"rec. 2020", "kCGColorSpaceITUR_2020"},
        {"rec 2020", "kCGColorSpaceITUR_2020"},
        {"prophoto rgb", "kCGColorSpaceAdobeRGB1998"},
        {"generic rgb", "kCGColorSpaceGenericRGBLinear"},
    };
    const QString key = normalizeColorSpaceName(requestedName).toLower();
    for (const auto& [normalised, systemName] : kByNormalisedName)
        if (key == QLatin1String(normalised))
            return QString::fromLatin1(systemName);
    return requestedName;
}

QString colorModelName(int model)
{
    static const char* const kNames[] = {"Monochrome", "RGB", "CMYK", "Lab", "DeviceN", "Indexed", "Pattern"};
    if (model < 0 || model >= static_cast<int>(std::size(kNames)))
        return QStringLiteral("Unknown");
    return QString::fromLatin1(kNames[model]);
}

bool colorSpaceSupportsWideGamut(const QString& systemName)
{
    static const QStringList kWide = {
        QStringLiteral("kCGColorSpaceDisplayP3"),    QStringLiteral("kCGColorSpaceDCIP3"),
        QStringLiteral("kCGColorSpaceITUR_2020"),    QStringLiteral("kCGColorSpaceROMMRGB"),
        QStringLiteral("kCGColorSpaceAdobeRGB1998"),
    };
    return !systemName.isEmpty() && containsAny(systemName, kWide);
}

bool isSystemColorProfile(const QString& systemName)
{
    static const QStringList kSystem = {
        QStringLiteral("kCGColorSpaceSRGB"),      QStringLiteral("kCGColorSpaceAdobeRGB1998"),
        QStringLiteral("kCGColorSpaceDCIP3"),     QStringLiteral("kCGColorSpaceDisplayP3"),
        QStringLiteral("kCGColorSpaceITUR_2020"), QStringLiteral("kCGColorSpaceGenericRGB"),
    };
    return !systemName.isEmpty() && containsAny(systemName, kSystem);
}

QString profileDescription(const QString& systemName)
{
    static const std::pair<const char*, const char*> kDescriptions[] = {
        {"kCGColorSpaceSRGB", "sRGB IEC61966-2.1"},
        {"kCGColorSpaceAdobeRGB1998", "Adobe RGB (1998)"},
        {"kCGColorSpaceDCIP3", "DCI-P3"},
        {"kCGColorSpaceDisplayP3", "Display P3"},
        {"kCGColorSpaceITUR_2020", "Rec. ITU-R BT.2020-2"},
        {"kCGColorSpaceGenericRGBLinear", "Generic RGB Linear"},
        {"kCGColorSpaceGenericRGB", "Generic RGB"},
    };
    for (const auto& [key, description] : kDescriptions)
        if (systemName.contains(QLatin1String(key)))
            return QString::fromUtf8(description);
    return systemName;
}

QString profileType(const QString& systemName)
{
    static const std::pair<const char*, const char*> kTypes[] = {
        {"SRGB", "sRGB"},           {"Adobe", "Adobe RGB"}, {"DCIP3", "DCI-P3"}, {"DisplayP3", "Display P3"},
        {"ITUR_2020", "Rec. 2020"}, {"Generic", "Generic"},
    };
    for (const auto& [key, type] : kTypes)
        if (systemName.contains(QLatin1String(key)))
            return QString::fromLatin1(type);
    return QStringLiteral("Custom");
}

}  // namespace tavrix::input_relay
