#include "App/language/locale_tag.h"

#include <QRegularExpression>
#include <QStringList>

namespace tavrix {

namespace {

bool isScript(QStringView part)
{
    return part.size() == 4 && part.front().isLetter();
}

bool isRegion(QStringView part)
{
    return part.size() == 2 || (part.size() == 3 && part.front().isDigit());
}

}  // namespace

LocaleTag LocaleTag::parse(QStringView tag)
{
    static const QRegularExpression separators(QStringLiteral("[-_]"));
    const QStringList parts = tag.toString().split(separators, Qt::SkipEmptyParts);
    LocaleTag result;
    if (parts.isEmpty())
        return result;
    result.languageCode = parts.front();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        if (result.scriptCode.isEmpty() && result.countryCode.isEmpty() && isScript(part))
            result.scriptCode = part.left(1).toUpper() + part.mid(1).toLower();
        else if (result.countryCode.isEmpty() && isRegion(part))
            result.countryCode = part.toUpper();
    }
    return result;
}

LocaleTag LocaleTag::system()
{
    const QStringList languages = QLocale::system().uiLanguages();
    return parse(languages.isEmpty() ? QLocale::system().name() : languages.front());
}

QString LocaleTag::canonicalLanguageCode() const
{
    const QLocale::Language language = QLocale::codeToLanguage(languageCode);
    if (language == QLocale::AnyLanguage || language == QLocale::C)
        return languageCode;
    return QLocale::languageToCode(language);
}

QString LocaleTag::name() const
{
    QString result = languageCode;
    if (!scriptCode.isEmpty())
        result += QLatin1Char('_') + scriptCode;
    if (!countryCode.isEmpty())
        result += QLatin1Char('_') + countryCode;
    return result;
}

}  // namespace tavrix
