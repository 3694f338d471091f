#include "App/language/common_utils.h"

#include <optional>

namespace tavrix {

namespace {
std::optional<QLocale> g_current;
}

QLocale AppLocale::current()
{
    return g_current.value_or(QLocale::system());
}

void AppLocale::set(const QLocale& locale)
{
    g_current = locale;
}

bool CommonUtils::isChinese(const QLocale& locale)
{
    return locale.language() == QLocale::Chinese;
}

}  // namespace tavrix
