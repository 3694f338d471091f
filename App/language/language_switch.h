#pragma once
// Switches the language of the whole application: installs the translators
// of a locale's catalog chain (its own texts, Traditional Chinese falling
// back to Simplified, English under all), makes the locale the default
// QLocale and the interface locale, and has the QML engine re-read every
// translated binding.

#include "App/language/locale_tag.h"

#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QTranslator>

#include <memory>
#include <vector>

namespace tavrix {

class LanguageSwitch {
public:
    LanguageSwitch() = default;
    ~LanguageSwitch();
    LanguageSwitch(const LanguageSwitch&) = delete;
    LanguageSwitch& operator=(const LanguageSwitch&) = delete;

    // The switch the application uses.
    static LanguageSwitch& instance();

    // The engine whose bindings are re-evaluated after each switch; null for
    // none. The switch does not own it and forgets it when it is destroyed.
    void setQmlEngine(QQmlEngine* engine);

    // Throws UnsupportedLocaleError for a language without texts, and
    // std::runtime_error when a compiled catalog cannot be loaded; in both
    // cases the current language stays as it was.
    void apply(const LocaleTag& locale);

    // The catalog whose texts are shown ("zh_Hant", "de"); empty before the
    // first switch.
    const QString& catalog() const { return m_catalog; }

private:
    void uninstall();

    std::vector<std::unique_ptr<QTranslator>> m_translators;  // in installation order
    QPointer<QQmlEngine> m_engine;
    QString m_catalog;
};

}  // namespace tavrix
