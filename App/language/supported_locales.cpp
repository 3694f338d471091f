#include "App/language/supported_locales.h"

#include <algorithm>

namespace tavrix {

namespace {

constexpr QLatin1String kChinese("zh");
constexpr QLatin1String kHant("Hant");

std::vector<LocaleTag> makeSupported()
{
    std::vector<LocaleTag> locales;
    for (const char* code :
         {"bg", "cs", "da", "de", "el", "en", "es", "fi", "fr", "hr", "hu", "id", "it", "ja", "ko", "lt",
          "lv", "ms", "nl", "no", "pl", "pt", "ru", "sk", "sl", "sr", "sv", "th", "tr", "uk", "vi", "zh"})
        locales.push_back(LocaleTag{QString::fromLatin1(code), {}, {}});
    locales.push_back(LocaleTag{QString(kChinese), QString(kHant), {}});
    return locales;
}

bool entryMatches(const LocaleTag& entry, const LocaleTag& locale)
{
    if (entry.canonicalLanguageCode() != locale.canonicalLanguageCode())
        return false;
    const bool bothNameScripts = !entry.scriptCode.isEmpty() && !locale.scriptCode.isEmpty();
    return !bothNameScripts || entry.scriptCode == locale.scriptCode;
}

// The plain language entry (without script) for the locale's language.
const LocaleTag* languageEntry(const LocaleTag& locale)
{
    const QString language = locale.canonicalLanguageCode();
    for (const LocaleTag& entry : SupportedLocales::all()) {
        if (entry.scriptCode.isEmpty() && entry.canonicalLanguageCode() == language)
            return &entry;
    }
    return nullptr;
}

}  // namespace

UnsupportedLocaleError::UnsupportedLocaleError(const LocaleTag& locale)
    : std::invalid_argument("AppLocalizations.delegate failed to load unsupported locale \""
                            + locale.name().toStdString()
                            + "\". This is likely a fault of the tool that generates the localisation "
                              "tables; please report it with the locale named here.")
{
}

namespace SupportedLocales {

const std::vector<LocaleTag>& all()
{
    static const std::vector<LocaleTag> locales = makeSupported();
    return locales;
}

bool isSupported(const LocaleTag& locale)
{
    return languageEntry(locale) != nullptr;
}

bool hasMatch(const LocaleTag& locale)
{
    return std::any_of(all().begin(), all().end(),
                       [&locale](const LocaleTag& entry) { return entryMatches(entry, locale); });
}

QString catalogFor(const LocaleTag& locale)
{
    const LocaleTag* entry = languageEntry(locale);
    if (!entry)
        throw UnsupportedLocaleError(locale);
    if (entry->languageCode == kChinese && locale.scriptCode == kHant)
        return QString::fromLatin1(kTraditionalChinese);
    return entry->languageCode;
}

std::vector<QString> catalogChain(const QString& catalog)
{
    std::vector<QString> chain{catalog};
    if (catalog == QLatin1String(kTraditionalChinese))
        chain.push_back(QString(kChinese));
    if (catalog != QLatin1String(kEnglish))
        chain.push_back(QString::fromLatin1(kEnglish));
    return chain;
}

}  // namespace SupportedLocales

}  // namespace tavrix
