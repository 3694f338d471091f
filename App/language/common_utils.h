#pragma once
// Language helpers and the application's current interface locale.

#include "App/language/locale_tag.h"

#include <QCoro/QCoroTask>
#include <QLocale>

namespace tavrix {

// The locale the interface is shown in. The language controller sets it;
// until then it is the system locale.
class AppLocale {
public:
    static QLocale current();
    static void set(const QLocale& locale);
};

class CommonUtils {
public:
    // True for every Chinese locale (Simplified and Traditional alike).
    static bool isChinese(const QLocale& locale);

    // The language to start in: the preference "localLang" when it is set
    // ("zh_Hant" is Traditional Chinese, any other text is taken whole as a
    // language code), else the platform's locale; English when no supported
    // locale matches. The preference is only read.
    static QCoro::Task<LocaleTag> getCurrentLang(LocaleTag platformLocale = LocaleTag::system());
};

}  // namespace tavrix
