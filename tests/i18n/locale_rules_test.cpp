// Which locale the interface takes: reading locale tags, the supported
// list, the catalog a locale's texts come from, and the start-up language
// from the preference "localLang" or the platform.

#include "App/language/common_utils.h"
#include "App/language/supported_locales.h"
#include "App/utils/sp.h"
#include "tests/app_base/temp_store.h"

#include <QFile>
#include <gtest/gtest.h>

#include <ostream>

namespace tavrix {

void PrintTo(const LocaleTag& tag, std::ostream* os)
{
    *os << '"' << tag.name().toStdString() << '"';
}

namespace {

LocaleTag tag(const char* text)
{
    return LocaleTag::parse(QString::fromLatin1(text));
}

TEST(LocaleTagTest, KeepsOnlyThePartsThatAreNamed)
{
    struct Case {
        const char* text;
        LocaleTag expected;
    };
    const Case cases[] = {
        {"zh-Hant-TW", {"zh", "Hant", "TW"}},
        {"zh_HK", {"zh", "", "HK"}},
        {"zh_hant", {"zh", "Hant", ""}},
        {"de", {"de", "", ""}},
        {"es-419", {"es", "", "419"}},
        {"en_us", {"en", "", "US"}},
        {"", {"", "", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tag(c.text), c.expected) << c.text;
}

TEST(LocaleTagTest, CanonicalLanguageCodeReplacesDeprecatedCodesOnly)
{
    const std::pair<LocaleTag, const char*> cases[] = {
        {{"in", "", ""}, "id"},       {{"iw", "", ""}, "he"},       {{"de", "", "AT"}, "de"},
        {{"zh", "Hant", "TW"}, "zh"}, {{"pt_BR", "", ""}, "pt_BR"}, {{"xq", "", ""}, "xq"},
    };
    for (const auto& [locale, canonical] : cases)
        EXPECT_EQ(locale.canonicalLanguageCode(), QString::fromLatin1(canonical)) << locale.name().toStdString();
}

TEST(SupportedLocalesTest, ThirtyTwoLanguagesThenTraditionalChinese)
{
    const auto& all = SupportedLocales::all();
    ASSERT_EQ(all.size(), 33u);
    EXPECT_EQ(all.front(), tag("bg"));
    EXPECT_EQ(all[31], tag("zh"));
    EXPECT_EQ(all[32], tag("zh-Hant"));
}

TEST(SupportedLocalesTest, SupportIsDecidedByTheCanonicalLanguageCode)
{
    const std::pair<const char*, bool> cases[] = {
        {"de", true}, {"de-CH", true}, {"zh-Hant-TW", true}, {"zh-HK", true}, {"in", true},
        {"no", true}, {"ja-JP", true}, {"he", false},        {"iw", false},   {"ar-EG", false},
    };
    for (const auto& [text, supported] : cases)
        EXPECT_EQ(SupportedLocales::isSupported(tag(text)), supported) << text;
    EXPECT_FALSE(SupportedLocales::isSupported(LocaleTag{"pt_BR", "", ""}));
}

TEST(SupportedLocalesTest, CatalogIsTraditionalChineseOnlyForTheHantScript)
{
    const std::pair<const char*, const char*> cases[] = {
        {"zh-Hant-TW", "zh_Hant"}, {"zh-Hant", "zh_Hant"}, {"zh-HK", "zh"}, {"zh-TW", "zh"}, {"zh-Hans-CN", "zh"},
        {"de-AT", "de"},           {"in", "id"},           {"en-US", "en"}, {"ja", "ja"},    {"no", "no"},
    };
    for (const auto& [text, catalog] : cases)
        EXPECT_EQ(SupportedLocales::catalogFor(tag(text)), QString::fromLatin1(catalog)) << text;
}

TEST(SupportedLocalesTest, AnUnsupportedLocaleRaisesTheLookupError)
{
    try {
        SupportedLocales::catalogFor(tag("he"));
        FAIL() << "he has no texts";
    } catch (const UnsupportedLocaleError& e) {
        const std::string message = e.what();
        const std::string opening = "AppLocalizations.delegate failed to load unsupported locale \"he\".";
        EXPECT_EQ(message.rfind(opening, 0), 0u) << message;
        EXPECT_GT(message.size(), opening.size()) << "a sentence asking to report it follows";
    }
}

TEST(SupportedLocalesTest, CatalogChainEndsInEnglish)
{
    using Chain = std::vector<QString>;
    EXPECT_EQ(SupportedLocales::catalogChain("zh_Hant"), (Chain{"zh_Hant", "zh", "en"}));
    EXPECT_EQ(SupportedLocales::catalogChain("zh"), (Chain{"zh", "en"}));
    EXPECT_EQ(SupportedLocales::catalogChain("de"), (Chain{"de", "en"}));
    EXPECT_EQ(SupportedLocales::catalogChain("en"), (Chain{"en"}));
}

class CurrentLangTest : public test::TempStoreTest {
protected:
    LocaleTag currentLang(const LocaleTag& platform) { return QCoro::waitFor(CommonUtils::getCurrentLang(platform)); }
};

TEST_F(CurrentLangTest, PlatformLocaleIsKeptWhenSupportedElseEnglish)
{
    const std::pair<const char*, const char*> cases[] = {
        {"zh-Hant-TW", "zh_Hant_TW"}, {"zh-HK", "zh_HK"}, {"de-DE", "de_DE"}, {"he", "en"}, {"ar-EG", "en"},
        {"in-ID", "in_ID"},
    };
    for (const auto& [platform, expected] : cases)
        EXPECT_EQ(currentLang(tag(platform)).name(), QString::fromLatin1(expected)) << platform;
}

TEST_F(CurrentLangTest, PreferenceOverridesThePlatform)
{
    struct Case {
        const char* stored;
        const char* platform;
        LocaleTag expected;
    };
    const Case cases[] = {
        {"zh_Hant", "en-US", {"zh", "Hant", ""}},
        {"zh_Hant", "he", {"zh", "Hant", ""}},
        {"pt_BR", "de-DE", {"en", "", ""}},  // the whole text is the language code: no match
        {"pt", "he", {"pt", "", ""}},
        {"ja", "zh-Hant-TW", {"ja", "", ""}},
        {"", "de-DE", {"de", "", "DE"}},  // empty: as if missing
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(QCoro::waitFor(Sp::setString(PrefKeys::localLang, c.stored)));
        EXPECT_EQ(currentLang(tag(c.platform)), c.expected) << c.stored << " on " << c.platform;
    }
}

TEST_F(CurrentLangTest, PreferenceIsOnlyRead)
{
    EXPECT_EQ(currentLang(tag("zh-Hant-TW")).name(), "zh_Hant_TW");
    EXPECT_EQ(QCoro::waitFor(Sp::getString(PrefKeys::localLang)), std::nullopt);
    EXPECT_FALSE(QFile::exists(storePath()));
}

TEST_F(CurrentLangTest, AWrongTypedPreferenceIsIgnoredAndKept)
{
    ASSERT_TRUE(QCoro::waitFor(Sp::setInt(PrefKeys::localLang, 7)));
    EXPECT_EQ(currentLang(tag("ko-KR")).name(), "ko_KR");
    EXPECT_EQ(QCoro::waitFor(Sp::getInt(PrefKeys::localLang)), 7);
}

TEST_F(CurrentLangTest, AnUnreadablePreferencesFileFallsBackToThePlatform)
{
    QFile file(storePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{ \"localLang\": \"zh_Hant\", broken");
    file.close();
    EXPECT_EQ(currentLang(tag("sv-SE")).name(), "sv_SE");
}

}  // namespace
}  // namespace tavrix
