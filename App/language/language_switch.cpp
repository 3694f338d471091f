#include "App/language/language_switch.h"

#include "App/language/common_utils.h"
#include "App/language/supported_locales.h"

#include <QCoreApplication>

#include <stdexcept>

namespace tavrix {

namespace {

// The compiled catalogs are resources of the library.
QString catalogResource(const QString& catalog)
{
    return QStringLiteral(":/i18n/%1.qm").arg(catalog);
}

}  // namespace

LanguageSwitch::~LanguageSwitch()
{
    uninstall();
}

LanguageSwitch& LanguageSwitch::instance()
{
    static LanguageSwitch languageSwitch;
    return languageSwitch;
}

void LanguageSwitch::setQmlEngine(QQmlEngine* engine)
{
    m_engine = engine;
}

void LanguageSwitch::apply(const LocaleTag& locale)
{
    const QString catalog = SupportedLocales::catalogFor(locale);

    // Everything is loaded before anything is replaced, so a failure leaves
    // the current language in place.
    std::vector<std::unique_ptr<QTranslator>> translators;
    const std::vector<QString> chain = SupportedLocales::catalogChain(catalog);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(catalogResource(*it)))
            throw std::runtime_error("cannot load the texts of " + it->toStdString());
        translators.push_back(std::move(translator));
    }

    uninstall();
    // Qt searches the most recently installed translator first, so English
    // goes in first and the locale's own texts last.
    for (const auto& translator : translators)
        QCoreApplication::installTranslator(translator.get());
    m_translators = std::move(translators);
    m_catalog = catalog;

    const QLocale qlocale = locale.toQLocale();
    QLocale::setDefault(qlocale);
    AppLocale::set(qlocale);
    if (m_engine) {
        m_engine->setUiLanguage(locale.name());
        m_engine->retranslate();
    }
}

void LanguageSwitch::uninstall()
{
    for (const auto& translator : m_translators)
        QCoreApplication::removeTranslator(translator.get());
    m_translators.clear();
}

}  // namespace tavrix
