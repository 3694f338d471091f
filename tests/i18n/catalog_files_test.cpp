// The translation files against the text table: one file per locale of the
// application, each listing exactly the keys of the English table, so no
// key can be forgotten in a locale.

#include "App/language/supported_locales.h"
#include "tests/i18n/text_table.h"

#include <QDir>
#include <gtest/gtest.h>

#include <set>

using namespace tavrix;
using namespace tavrix::test;

namespace {

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

TEST(CatalogFilesTest, TheTableHasTheApplicationsLocalesInOrder)
{
    QStringList catalogs;
    for (const LocaleTag& locale : SupportedLocales::all())
        catalogs.append(SupportedLocales::catalogFor(locale));
    EXPECT_EQ(catalogs.size(), 33);
    EXPECT_EQ(TextTable::load().locales, catalogs);
}

TEST(CatalogFilesTest, OneTsFilePerLocaleAndNoOther)
{
    QStringList expected;
    for (const QString& locale : TextTable::load().locales)
        expected.append(locale + QStringLiteral(".ts"));
    const QStringList present = QDir(i18nDir()).entryList({QStringLiteral("*.ts")}, QDir::Files);
    EXPECT_EQ(sorted(present), sorted(expected));
}

TEST(CatalogFilesTest, EveryTsFileListsExactlyTheKeysOfTheEnglishTable)
{
    const TextTable table = TextTable::load();
    ASSERT_EQ(table.keys.size(), 162);
    for (const QString& locale : table.locales) {
        const QStringList ids = tsFileIds(i18nDir() + QLatin1Char('/') + locale + QStringLiteral(".ts"));
        const std::set<QString> unique(ids.begin(), ids.end());
        EXPECT_EQ(unique.size(), size_t(ids.size())) << locale.toStdString() << " lists a key twice";
        EXPECT_EQ(sorted(ids), sorted(table.keys)) << locale.toStdString();
    }
}

TEST(CatalogFilesTest, NoLocaleTranslatesAKeyTheEnglishTableLacks)
{
    const TextTable table = TextTable::load();
    for (auto it = table.texts.begin(); it != table.texts.end(); ++it) {
        EXPECT_TRUE(table.locales.contains(it.key())) << it.key().toStdString();
        for (const QString& key : it.value().keys())
            EXPECT_TRUE(table.keys.contains(key)) << it.key().toStdString() << ": " << key.toStdString();
    }
}

}  // namespace
