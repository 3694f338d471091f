#pragma once
// The locales the interface is translated into and the rules that pick one
// of them for a requested locale.

#include "App/language/locale_tag.h"

#include <stdexcept>
#include <vector>

namespace tavrix {

class UnsupportedLocaleError : public std::invalid_argument {
public:
    explicit UnsupportedLocaleError(const LocaleTag& locale);
};

namespace SupportedLocales {

// Catalog of the Traditional Chinese texts; it falls back to "zh".
inline constexpr const char* kTraditionalChinese = "zh_Hant";
inline constexpr const char* kEnglish = "en";

// bg … zh (32 language codes), then zh with the script Hant, in this order.
const std::vector<LocaleTag>& all();

// True when the canonical language code is one of the 32 language codes.
bool isSupported(const LocaleTag& locale);

// True when some entry matches, tried in order: an entry matches when both
// name a script and language and script are equal, otherwise when the
// languages are equal (canonical codes throughout).
bool hasMatch(const LocaleTag& locale);

// The catalog holding the locale's texts: "zh_Hant" for Chinese in the Hant
// script, otherwise the supported language code. Throws
// UnsupportedLocaleError for any other language.
QString catalogFor(const LocaleTag& locale);

// The catalogs whose texts the locale shows, most specific first, ending
// with English: {"zh_Hant", "zh", "en"}, {"de", "en"}, {"en"}.
std::vector<QString> catalogChain(const QString& catalog);

}  // namespace SupportedLocales

}  // namespace tavrix
