// ThemeController with a host on the other end of the language channel:
// the start-up language, switching, what the host receives, and a host
// that fails.

#include "App/core/console.h"
#include "App/core/controller_registry.h"
#include "App/language/common_utils.h"
#include "App/theme_controller.h"
#include "App/utils/sp.h"
#include "engine/local_messenger.h"
#include "engine/method_channel.h"
#include "tests/app_base/temp_store.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace tavrix {
namespace {

using engine::MethodCall;
using engine::MethodResponder;
using engine::MethodResult;

LocaleTag tag(const char* text)
{
    return LocaleTag::parse(QString::fromLatin1(text));
}

// The host's side of "com.tavrix.desktop/language": records each language
// and answers with `reply`.
struct FakeHost {
    // The handler captures `this`, so a FakeHost has to stay where it was built for as long as the
    // messenger can deliver to it.
    explicit FakeHost(engine::BinaryMessenger& messenger) : channel(messenger, ThemeController::kLanguageChannel)
    {
        channel.setMethodCallHandler([this](const MethodCall& call, MethodResponder responder) {
            methods.push_back(call.method);
            // A call whose argument is not a string still counts in `methods` but adds nothing to
            // `languages`, so the two lists can differ in length.
            if (const std::string* code = call.arguments.toString())
                languages.push_back(*code);
            // `reply` is read when the call arrives, so a test can change it between two starts
            // and the next call gets the new answer.
            responder.reply(reply);
        });
    }

    engine::MethodChannel channel;
    MethodResult reply = MethodResult::success();
    std::vector<std::string> methods;
    std::vector<std::string> languages;
};

// Starts a ThemeController on one end of an in-process messenger pair with the fake host on the
// other. Messages wait until `deliverAll()` runs, which lets a test choose when the host hears of
// a switch. The controller is declared after the pair and the language switch it uses, so it is
// also destroyed before them.
class ThemeControllerTest : public test::TempStoreTest {
protected:
    void SetUp() override
    {
        TempStoreTest::SetUp();
        previousSink = Console::setSink([this](const QString& line) { console.append(line); });
    }
    void TearDown() override
    {
        // The controller goes first, then what it left queued is delivered while the host and the
        // console sink still exist. The sink writes to a member of this fixture, so it has to be
        // replaced before the fixture dies.
        controller.reset();
        pair.deliverAll();
        Console::setSink(previousSink);
        // Locale settings belong to the whole process; without this reset the next test would
        // begin in the language this one ended with.
        QLocale::setDefault(QLocale::c());
        AppLocale::set(QLocale::system());
        TempStoreTest::TearDown();
    }

    // Returns with the start-up message and the host's answer already delivered, so callers can
    // check `host` and `console` at once. A second call replaces the controller, and references
    // from the earlier call then dangle.
    ThemeController& start(const char* platformLocale, engine::BinaryMessenger* messenger)
    {
        controller = std::make_unique<ThemeController>(messenger, tag(platformLocale), languageSwitch);
        controller->onInit();
        pair.deliverAll();
        return *controller;
    }
    ThemeController& start(const char* platformLocale) { return start(platformLocale, &pair.first()); }

    engine::LocalMessengerPair pair;
    FakeHost host{pair.second()};
    LanguageSwitch languageSwitch;
    std::unique_ptr<ThemeController> controller;
    QStringList console;
    Console::Sink previousSink;
};

TEST_F(ThemeControllerTest, StartsInThePlatformLocaleOrThePreference)
{
    struct Case {
        std::optional<const char*> localLang;
        const char* platform;
        const char* locale;
        const char* sent;
        const char* sure;
    };
    // The host gets the bare language code, so zh-Hant-TW arrives as "zh" while the locale keeps
    // script and region. Unsupported "he" falls back to English. Rows with a preference stand last
    // because nothing clears the store between rows: a stored value would override the platform
    // locale of any row after it.
    const Case cases[] = {
        {std::nullopt, "zh-Hant-TW", "zh_Hant_TW", "zh", "確定"},
        {std::nullopt, "zh-HK", "zh_HK", "zh", "确认"},
        {std::nullopt, "he", "en", "en", "OK"},
        {std::nullopt, "de-DE", "de_DE", "de", "Holen Sie es sich"},
        {"zh_Hant", "en-US", "zh_Hant", "zh", "確定"},
        {"pt_BR", "pt-BR", "en", "en", "OK"},
    };
    for (const Case& c : cases) {
        // Stops the test if the store fails, since the row would otherwise be judged against an
        // older preference.
        if (c.localLang)
            ASSERT_TRUE(QCoro::waitFor(Sp::setString(PrefKeys::localLang, *c.localLang)));
        host.languages.clear();
        const ThemeController& started = start(c.platform);
        EXPECT_EQ(started.currentLocale().name(), c.locale) << c.platform;
        EXPECT_EQ(host.languages, std::vector<std::string>{c.sent}) << c.platform;
        EXPECT_EQ(qtTrId("sure"), QString::fromUtf8(c.sure)) << c.platform;
    }
    // `methods` is not cleared between rows, so its front is the first call of the first row.
    EXPECT_EQ(host.methods.front(), "updateMenuLanguage");
    EXPECT_TRUE(console.isEmpty()) << console.join('\n').toStdString();
}

TEST_F(ThemeControllerTest, UpdateLanguageSwitchesTellsTheHostAndStoresNothing)
{
    ThemeController& themes = start("en-US");
    // Attached after the start, so the start-up language is not counted among the three changes
    // below.
    QSignalSpy changed(&themes, &ThemeController::currentLocaleChanged);
    host.languages.clear();

    EXPECT_TRUE(themes.updateLanguage(tag("zh")));
    pair.deliverAll();
    EXPECT_EQ(qtTrId("settings_title"), "设置");
    EXPECT_EQ(themes.currentLanguageCode(), "zh");
    EXPECT_TRUE(CommonUtils::isChinese(AppLocale::current()));

    EXPECT_TRUE(themes.updateLanguage(QStringLiteral("zh_Hant")));
    EXPECT_TRUE(themes.updateLanguage(QStringLiteral("en")));
    pair.deliverAll();
    EXPECT_EQ(qtTrId("settings_title"), "Settings");
    // zh and zh_Hant look the same to the host, yet both are sent and both count as a change.
    EXPECT_EQ(host.languages, (std::vector<std::string>{"zh", "zh", "en"}));
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(QCoro::waitFor(Sp::getString(PrefKeys::localLang)), std::nullopt);
}

TEST_F(ThemeControllerTest, AnUnsupportedLanguageIsRefusedAndChangesNothing)
{
    ThemeController& themes = start("fr");
    host.languages.clear();
    // The tag that falls back to English at start-up is refused here, and French stays.
    EXPECT_FALSE(themes.updateLanguage(QStringLiteral("he")));
    // Delivered before the host is checked, so that a message wrongly queued would show up.
    pair.deliverAll();
    EXPECT_EQ(themes.currentLocale().name(), "fr");
    EXPECT_EQ(qtTrId("cancel"), "Annuler");
    EXPECT_TRUE(host.languages.empty());
}

TEST_F(ThemeControllerTest, AFailingHostIsPrintedNotThrown)
{
    const std::pair<MethodResult, const char*> replies[] = {
        {MethodResult::error("INVALID_ARGUMENT", "Language argument is required"),
         "更新菜单语言失败: INVALID_ARGUMENT: Language argument is required"},
        {MethodResult::notImplemented(), "更新菜单语言失败: the host does not implement updateMenuLanguage"},
    };
    for (const auto& [reply, line] : replies) {
        host.reply = reply;
        // The second round would otherwise still hold the two lines of the first.
        console.clear();
        ThemeController& themes = start("ja");
        EXPECT_EQ(console, QStringList{QString::fromUtf8(line)});
        EXPECT_EQ(themes.currentLocale().name(), "ja") << "the language is switched all the same";
        EXPECT_TRUE(themes.updateLanguage(tag("ko")));
        pair.deliverAll();
        // One line from the start and one from the switch to Korean: each failed send is reported
        // by itself.
        EXPECT_EQ(console.size(), 2);
        EXPECT_EQ(qtTrId("sure"), "확인");
    }
}

TEST_F(ThemeControllerTest, WithoutAMessengerOnlyTheInterfaceSwitches)
{
    ThemeController& themes = start("da", nullptr);
    EXPECT_EQ(themes.currentLocale().name(), "da");
    EXPECT_EQ(qtTrId("cancel"), "Annuller");
    EXPECT_TRUE(host.languages.empty());
    EXPECT_TRUE(console.isEmpty());
}

TEST_F(ThemeControllerTest, AReplyAfterTheControllerIsGoneIsHarmless)
{
    // Built by hand because `start()` would deliver at once. Here the message is still queued when
    // the controller dies, so the host receives it and answers a controller that no longer exists.
    controller = std::make_unique<ThemeController>(&pair.first(), tag("nl"), languageSwitch);
    controller->onInit();
    controller.reset();
    pair.deliverAll();
    EXPECT_EQ(host.languages, std::vector<std::string>{"nl"});
    EXPECT_TRUE(console.isEmpty());
}

// The language page through QML, bound to the registered controller.
class LanguagePageTest : public ThemeControllerTest {
protected:
    void TearDown() override
    {
        // The registry holds this test's controller, not the fixture's `controller` member, so it
        // is removed here, before the base class flushes the pair and restores the sink.
        ControllerRegistry::instance().remove<ThemeController>();
        ThemeControllerTest::TearDown();
    }
};

TEST_F(LanguagePageTest, ButtonsSwitchLanguageAndShowTheSnackBar)
{
    auto& themes = ControllerRegistry::instance().put(
        std::make_unique<ThemeController>(&pair.first(), tag("de"), languageSwitch), true);
    pair.deliverAll();
    // The page must act on the registered controller, not on a second one of its own.
    EXPECT_EQ(ThemeController::create(nullptr, nullptr), &themes);

    QQmlEngine engine;
    languageSwitch.setQmlEngine(&engine);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/LanguagePage.qml")));
    std::unique_ptr<QObject> page(component.create());
    ASSERT_TRUE(page) << component.errorString().toStdString();
    // Looks children up by their QML `objectName`, so the names used below have to match those in
    // the page.
    auto child = [&page](const char* name) { return page->findChild<QObject*>(QString::fromLatin1(name)); };
    EXPECT_EQ(child("currentLanguage")->property("text").toString(), "当前语言: de");
    // The title under German equals the English one, so the first visible change is the Chinese
    // title after the click.
    EXPECT_EQ(child("title")->property("text").toString(), "Settings");

    host.languages.clear();
    // Emits the button's signal by name, so no window or mouse event is needed.
    QMetaObject::invokeMethod(child("switchToChinese"), "clicked");
    pair.deliverAll();
    EXPECT_EQ(host.languages, std::vector<std::string>{"zh"});
    EXPECT_EQ(child("title")->property("text").toString(), "设置");
    EXPECT_EQ(child("currentLanguage")->property("text").toString(), "当前语言: zh");
    EXPECT_EQ(child("snackMessage")->property("text").toString(), "已切换到 中文\n请观察菜单栏是否跟随切换");
    EXPECT_TRUE(child("snackBar")->property("visible").toBool());

    QMetaObject::invokeMethod(child("switchToEnglish"), "clicked");
    pair.deliverAll();
    // Not cleared since the first click, so both switches appear in order.
    EXPECT_EQ(host.languages, (std::vector<std::string>{"zh", "en"}));
    EXPECT_EQ(child("snackMessage")->property("text").toString(), "已切换到 English\n请观察菜单栏是否跟随切换");
    EXPECT_EQ(child("title")->property("text").toString(), "Settings");
}

}  // namespace
}  // namespace tavrix
