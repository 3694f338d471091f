// CommonUtils::getCurrentLang, the start-up language rule. Kept apart from
// the other language helpers because it reads the preferences store.

#include "App/language/common_utils.h"
#include "App/language/supported_locales.h"
#include "App/utils/log.h"
#include "App/utils/sp.h"

#include <exception>
#include <optional>

namespace tavrix {

namespace {

// The language the preference forces, if any.
QCoro::Task<std::optional<LocaleTag>> forcedLanguage()
{
    std::optional<QString> stored;
    try {
        stored = co_await Sp::getString(QString::fromLatin1(PrefKeys::localLang));
    } catch (const std::exception& e) {
        Log::e(QStringLiteral("Reading the preference localLang failed: ") + QString::fromUtf8(e.what()));
    }
    if (!stored || stored->isEmpty())
        co_return std::nullopt;
    if (*stored == QLatin1String(SupportedLocales::kTraditionalChinese))
        co_return LocaleTag{QStringLiteral("zh"), QStringLiteral("Hant"), {}};
    co_return LocaleTag{*stored, {}, {}};
}

}  // namespace

QCoro::Task<LocaleTag> CommonUtils::getCurrentLang(LocaleTag platformLocale)
{
    const std::optional<LocaleTag> forced = co_await forcedLanguage();
    const LocaleTag wanted = forced.value_or(platformLocale);
    if (SupportedLocales::hasMatch(wanted))
        co_return wanted;
    co_return LocaleTag{QString::fromLatin1(SupportedLocales::kEnglish), {}, {}};
}

}  // namespace tavrix
