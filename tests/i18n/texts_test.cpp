// The texts each locale shows through Qt's translators: every key in every
// locale, the Traditional Chinese overrides over the Simplified texts, the
// English fallback, the texts with an argument, and what a switch changes.

#include "App/language/app_localizations.h"
#include "App/language/common_utils.h"
#include "App/language/language_switch.h"
#include "App/language/supported_locales.h"
#include "tests/i18n/text_table.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTranslator>
#include <gtest/gtest.h>

#include <memory>

namespace tavrix {
namespace {

using test::TextTable;

QString text(const QString& key)
{
    return qtTrId(key.toLatin1().constData());
}

class TextsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        AppLocale::set(QLocale::system());
    }

    void show(const char* locale) { languageSwitch.apply(LocaleTag::parse(QString::fromLatin1(locale))); }

    LanguageSwitch languageSwitch;
};

TEST_F(TextsTest, EnglishCatalogHoldsEveryKey)
{
    const TextTable table = TextTable::load();
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/i18n/en.qm")));
    for (const QString& key : table.keys) {
        const QString found = english.translate("", key.toLatin1().constData());
        EXPECT_FALSE(found.isNull()) << key.toStdString();
        EXPECT_EQ(found, table.texts["en"][key]) << key.toStdString();
    }
}

TEST_F(TextsTest, EveryKeyResolvesInEveryLocaleToItsOwnTextElseItsFallbacks)
{
    const TextTable table = TextTable::load();
    ASSERT_EQ(table.locales.size(), 33);
    for (const QString& catalog : table.locales) {
        languageSwitch.apply(LocaleTag::parse(catalog));
        ASSERT_EQ(languageSwitch.catalog(), catalog);
        for (const QString& key : table.keys) {
            QString expected;
            // Traditional Chinese inherits from Simplified; English is under all.
            QStringList sources{catalog};
            if (catalog == "zh_Hant")
                sources.append("zh");
            sources.append("en");
            for (const QString& source : sources) {
                expected = table.texts[source].value(key);
                if (!expected.isEmpty())
                    break;
            }
            EXPECT_EQ(text(key), expected) << catalog.toStdString() << " " << key.toStdString();
        }
    }
}

struct Expected {
    const char* locale;
    const char* key;
    const char* text;
};

void expectTexts(LanguageSwitch& languageSwitch, std::initializer_list<Expected> cases)
{
    for (const Expected& c : cases) {
        languageSwitch.apply(LocaleTag::parse(QString::fromLatin1(c.locale)));
        EXPECT_EQ(qtTrId(c.key), QString::fromUtf8(c.text)) << c.locale << " " << c.key;
    }
}

TEST_F(TextsTest, ChineseLocalesPickTheirScript)
{
    expectTexts(languageSwitch,
                {
                    {"zh-Hant-TW", "sure", "確定"},
                    {"zh-Hant-TW", "no_connected_device", "暫無已連接設備"},
                    {"zh-Hant-TW", "cancel", "取消"},
                    {"zh-Hant-TW", "settings_title", "设置"},
                    {"zh-Hant-TW", "brightness", "亮度"},
                    {"zh-Hant-TW", "display_latency", "FPS"},
                    {"zh-HK", "sure", "确认"},
                    {"zh-HK", "no_connected_device", "暂无已连接设备"},
                    {"zh", "normal", "标准"},
                    {"zh", "off", "关闭"},
                    {"zh", "pcm", "鲜艳"},
                    {"zh", "network_error_message", "网络连接异常，请检查网络后重试"},
                    {"zh", "feedback_title", "问题反馈"},
                    {"zh", "feedback_content_too_long_message", "反馈内容不能超过300个字符"},
                });
}

TEST_F(TextsTest, OtherLocalesTranslateAFewKeysAndShowEnglishForTheRest)
{
    expectTexts(languageSwitch,
                {
                    {"de", "sure", "Holen Sie es sich"},
                    {"de-AT", "cancel", "Abbrechen"},
                    {"de", "settings_title", "Settings"},
                    {"ja", "no_connected_device", "接続されたデバイスがありません"},
                    {"ja", "cancel", "キャンセル"},
                    {"ja", "sure", "確定"},
                    {"ja", "brightness", "Brightness"},
                    {"ko", "sure", "확인"},
                    {"fr", "cancel", "Annuler"},
                    {"th", "sure", "เข้าใจแล้ว"},
                    {"tr", "cancel", "İptal"},
                    {"vi", "cancel", "Hủy bỏ"},
                    {"uk", "sure", "Зрозуміло"},
                    {"es", "cancel", "Cancelar"},
                    {"id", "cancel", "Batal"},
                    {"in", "sure", "Mengerti"},
                    {"lt", "cancel", "Cancel"},
                    {"no", "cancel", "Avbryt"},
                    {"ru", "no_connected_device", "No Connected Device"},
                    {"en", "sure", "OK"},
                    {"en", "network_error_message", "Network connection error, please check network and try again"},
                    {"en", "top_screen_rotation", "Top Screen Rotation (Only effective in mirror mode):"},
                    {"en", "feedback_failed_message", "Unable to open feedback page, please try again"},
                    {"pl", "rotation_auto", "Auto"},
                    {"pl", "feedback_title", "Feedback"},
                });
}

TEST_F(TextsTest, TextsWithAnArgument)
{
    show("en");
    EXPECT_EQ(AppLocalizations::currentVersion("1.2.3"), "Current Version: 1.2.3");
    EXPECT_EQ(AppLocalizations::softwareVersion("1.2.3"), "Software Version: 1.2.3");
    EXPECT_EQ(AppLocalizations::feedbackContentTooLongMessage(300), "Feedback content cannot exceed 300 characters");
    EXPECT_EQ(AppLocalizations::feedbackContentTooLongMessage(5), "Feedback content cannot exceed 300 characters");
    show("zh-Hant");
    EXPECT_EQ(AppLocalizations::currentVersion("1.0.0"), "当前版本：1.0.0");
    EXPECT_EQ(AppLocalizations::softwareVersion("2.0"), "软件版本：2.0");
    EXPECT_EQ(AppLocalizations::feedbackContentTooLongMessage(10), "反馈内容不能超过300个字符");
    show("sv");
    EXPECT_EQ(AppLocalizations::softwareVersion("1.0.0"), "Software Version: 1.0.0");
}

TEST_F(TextsTest, SwitchSetsTheApplicationLocale)
{
    show("de-AT");
    EXPECT_EQ(QLocale().name(), "de_AT");
    EXPECT_EQ(AppLocale::current().language(), QLocale::German);
    EXPECT_FALSE(CommonUtils::isChinese(AppLocale::current()));
    show("zh-Hant");
    EXPECT_EQ(QLocale().script(), QLocale::TraditionalHanScript);
    EXPECT_TRUE(CommonUtils::isChinese(AppLocale::current()));
}

TEST_F(TextsTest, UnsupportedLocaleLeavesTheLanguageAsItWas)
{
    show("de");
    EXPECT_THROW(show("he"), UnsupportedLocaleError);
    EXPECT_EQ(languageSwitch.catalog(), "de");
    EXPECT_EQ(qtTrId("sure"), "Holen Sie es sich");
    EXPECT_EQ(QLocale().language(), QLocale::German);
}

TEST_F(TextsTest, TextsAreGoneWithTheSwitch)
{
    {
        LanguageSwitch scoped;
        scoped.apply(LocaleTag::parse(u"ko"));
        EXPECT_EQ(qtTrId("sure"), "확인");
    }
    EXPECT_EQ(qtTrId("sure"), "sure") << "the key itself: no translator is left installed";
}

TEST_F(TextsTest, QmlBindingsFollowTheSwitch)
{
    QQmlEngine engine;
    languageSwitch.setQmlEngine(&engine);
    show("en");
    QQmlComponent component(&engine);
    component.setData("import QtQml\nQtObject { property string sure: qsTrId(\"sure\") }", QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("sure").toString(), "OK");
    show("zh-Hant-TW");
    EXPECT_EQ(object->property("sure").toString(), "確定");
    EXPECT_EQ(engine.uiLanguage(), "zh_Hant_TW");
}

TEST_F(TextsTest, AGoneEngineIsNotTouched)
{
    {
        QQmlEngine engine;
        languageSwitch.setQmlEngine(&engine);
    }
    show("fr");
    EXPECT_EQ(qtTrId("cancel"), "Annuler");
}

}  // namespace
}  // namespace tavrix
