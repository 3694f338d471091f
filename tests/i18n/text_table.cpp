#include "tests/i18n/text_table.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace tavrix::test {

QString i18nDir()
{
    return QStringLiteral(TAVRIX_I18N_DIR);
}

TextTable TextTable::load()
{
    TextTable table;
    QFile file(i18nDir() + QStringLiteral("/texts.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open " << file.fileName().toStdString();
        return table;
    }
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll(), &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    for (const auto& locale : root.value(QStringLiteral("locales")).toArray())
        table.locales.append(locale.toString());
    const QJsonObject texts = root.value(QStringLiteral("texts")).toObject();
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        const QJsonObject own = it.value().toObject();
        for (auto text = own.begin(); text != own.end(); ++text)
            table.texts[it.key()][text.key()] = text.value().toString();
    }
    table.keys = table.texts.value(QStringLiteral("en")).keys();
    return table;
}

QStringList tsFileIds(const QString& path)
{
    QFile file(path);
    QStringList ids;
    if (!file.open(QIODevice::ReadOnly))
        return ids;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("message"))
            ids.append(xml.attributes().value(QLatin1String("id")).toString());
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return ids;
}

}  // namespace tavrix::test
