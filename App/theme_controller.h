#pragma once
// The interface language: picks it at start (the preference "localLang" or
// the platform's locale), switches it on request, and tells the host which
// language its menu bar should use. The choice is never stored.

#include "App/core/controller.h"
#include "App/language/language_switch.h"
#include "App/language/locale_tag.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace tavrix::engine {
class BinaryMessenger;
}

class QJSEngine;

namespace tavrix {

class ThemeController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString currentLanguageCode READ currentLanguageCode NOTIFY currentLocaleChanged)

public:
    static constexpr const char* kLanguageChannel = "com.tavrix.desktop/language";
    static constexpr const char* kUpdateMenuLanguage = "updateMenuLanguage";

    // messenger: the UI side of the host channels (null: the menu language
    // is not sent). platformLocale: where currentLocale starts.
    explicit ThemeController(engine::BinaryMessenger* messenger, LocaleTag platformLocale = LocaleTag::system(),
                             LanguageSwitch& languageSwitch = LanguageSwitch::instance(), QObject* parent = nullptr);

    // QML gets the registered instance; the registry keeps owning it.
    static ThemeController* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    // Starts init() without waiting for it.
    void onInit() override;
    // Takes the start-up language, shows the interface in it and tells the host.
    QCoro::Task<void> init();

    // Shows the interface in `locale` and tells the host. A locale without
    // texts is refused (false, logged) and nothing changes.
    bool updateLanguage(const LocaleTag& locale);
    // The same for a locale named like "en", "zh_Hant" or "zh-Hant-TW".
    Q_INVOKABLE bool updateLanguage(const QString& locale);

    const LocaleTag& currentLocale() const { return m_currentLocale; }
    // The canonical language code, "unknown" when there is none.
    QString currentLanguageCode() const;

signals:
    void currentLocaleChanged();

private:
    void applyLocale(const LocaleTag& locale);
    void updateMenuLanguage();

    engine::BinaryMessenger* m_messenger;
    LanguageSwitch& m_languageSwitch;
    LocaleTag m_currentLocale;
};

}  // namespace tavrix
