#pragma once
// The interface text table (i18n/texts.json) and the translation files
// beside it, as the tests read them.

#include <QMap>
#include <QString>
#include <QStringList>

namespace tavrix::test {

struct TextTable {
    QStringList locales;                          // catalog names, in the table's order
    QStringList keys;                             // every key, from the English texts
    QMap<QString, QMap<QString, QString>> texts;  // catalog -> key -> its own text

    static TextTable load();  // fails the running test when the table cannot be read
};

QString i18nDir();
// The message IDs of one .ts file; empty when it cannot be read.
QStringList tsFileIds(const QString& path);

}  // namespace tavrix::test
