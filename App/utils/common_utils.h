#pragma once
// Language helpers and the application's current interface locale.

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
};

}  // namespace tavrix
