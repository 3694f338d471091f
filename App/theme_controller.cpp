#include "App/theme_controller.h"

#include "App/core/controller_registry.h"
#include "App/core/detached_call.h"
#include "App/core/guarded_wait.h"
#include "App/language/common_utils.h"
#include "App/language/supported_locales.h"
#include "App/utils/log.h"
#include "engine/method_channel.h"

#include <QJSEngine>

#include <exception>
#include <stdexcept>

namespace tavrix {

namespace {

// Sends the language to the host; an error or unanswered call is raised.
// The channel lives in the task, so the controller may go meanwhile.
QCoro::Task<void> sendMenuLanguage(engine::BinaryMessenger& messenger, QString languageCode)
{
    engine::MethodChannel channel(messenger, ThemeController::kLanguageChannel);
    // The code travels as a UTF-8 string and is this call's whole argument.
    const engine::MethodResult result =
        co_await channel.call(ThemeController::kUpdateMenuLanguage, engine::EncodableValue(languageCode.toStdString()));
    if (result.isError()) {
        const engine::MethodError& error = result.error();
        throw std::runtime_error(error.code + (error.message.empty() ? std::string() : ": " + error.message));
    }
    if (result.isNotImplemented())
        throw std::runtime_error(std::string("the host does not implement ") + ThemeController::kUpdateMenuLanguage);
}

}  // namespace

ThemeController::ThemeController(engine::BinaryMessenger* messenger, LocaleTag platformLocale,
                                 LanguageSwitch& languageSwitch, QObject* parent)
    : Controller(parent),
      m_messenger(messenger),
      m_languageSwitch(languageSwitch),
      m_currentLocale(std::move(platformLocale))
{
}

ThemeController* ThemeController::create(QQmlEngine*, QJSEngine*)
{
    // Null when no controller has been registered yet. Otherwise the engine must be told that C++
    // owns the object, or it would delete the singleton it got from here.
    ThemeController* controller = ControllerRegistry::instance().find<ThemeController>();
    if (controller)
        QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
    return controller;
}

void ThemeController::onInit()
{
    Controller::onInit();
    startDetached(init(), QStringLiteral("❌ 初始化语言失败: "));
}

QCoro::Task<void> ThemeController::init()
{
    const LocaleTag startLocale = co_await untilClosed(lifetime(), CommonUtils::getCurrentLang(m_currentLocale));
    applyLocale(startLocale);
    updateMenuLanguage();
}

bool ThemeController::updateLanguage(const LocaleTag& locale)
{
    try {
        // A locale that is refused throws here, before the host is told, so menu and interface
        // keep the same language.
        applyLocale(locale);
    } catch (const std::exception& e) {
        Log::e(QStringLiteral("Language not switched: ") + QString::fromUtf8(e.what()));
        return false;
    }
    updateMenuLanguage();
    return true;
}

bool ThemeController::updateLanguage(const QString& locale)
{
    return updateLanguage(LocaleTag::parse(locale));
}

QString ThemeController::currentLanguageCode() const
{
    const QString code = m_currentLocale.canonicalLanguageCode();
    return code.isEmpty() ? QStringLiteral("unknown") : code;
}

void ThemeController::applyLocale(const LocaleTag& locale)
{
    // Goes first because it may throw: the recorded locale then still names the language on show.
    // It also runs for an unchanged locale, since at start the recorded one may not have been
    // applied yet.
    m_languageSwitch.apply(locale);
    if (locale == m_currentLocale)
        return;
    m_currentLocale = locale;
    emit currentLocaleChanged();
    emit notify();
}

void ThemeController::updateMenuLanguage()
{
    if (!m_messenger)
        return;
    // The code is copied into the task, so a later switch does not alter a message under way.
    startDetached(sendMenuLanguage(*m_messenger, m_currentLocale.canonicalLanguageCode()),
                  QStringLiteral("更新菜单语言失败: "));
}

}  // namespace tavrix
