#include "App/app/modules/language/language_page_texts.h"

namespace tavrix {

QString LanguagePageTexts::currentLanguageLine(const QString& languageCode)
{
    return QStringLiteral("当前语言: ") + languageCode;
}

QString LanguagePageTexts::switchedMessage(const QString& languageCode)
{
    const QString language = languageCode == QLatin1String("zh") ? QStringLiteral("中文") : QStringLiteral("English");
    return QStringLiteral("已切换到 ") + language + QStringLiteral("\n请观察菜单栏是否跟随切换");
}

}  // namespace tavrix
