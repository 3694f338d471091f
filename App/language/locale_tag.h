#pragma once
// A locale as the interface's language rules see it: a language code, and a
// script and a country code only when they were named. QLocale always fills
// in a likely script ("zh_HK" becomes Traditional Han), which the rules must
// not see, so the parts are kept as given.

#include <QLocale>
#include <QString>
#include <QStringView>

namespace tavrix {

struct LocaleTag {
    QString languageCode;
    QString scriptCode;   // empty when none was named
    QString countryCode;  // empty when none was named

    // "zh-Hant-TW", "zh_HK", "de": the language first, then a four-letter
    // script and a two-letter or three-digit region, in either separator.
    static LocaleTag parse(QStringView tag);
    // The platform's locale as the platform names it (its first interface
    // language), so a script is present only when the platform names one.
    static LocaleTag system();

    // The language code with deprecated codes replaced by their current
    // ones ("in" is "id", "iw" is "he"); a code the platform does not know
    // stays as it is.
    QString canonicalLanguageCode() const;
    // "zh_Hant_TW", "de".
    QString name() const;
    QLocale toQLocale() const { return QLocale(name()); }

    bool operator==(const LocaleTag&) const = default;
};

}  // namespace tavrix
