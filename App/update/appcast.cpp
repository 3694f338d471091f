/*
 * Turns the feed's XML into a list of update items and picks the one to offer. parseAppcast makes
 * a single streaming pass, filling one item at a time between its start and end tags and keeping
 * it if it has both an enclosure and a version. newestNewerItem then ranks the kept items by
 * comparableVersion, so a feed need not be sorted.
 */
#include "App/update/appcast.h"

#include "App/update/version_compare.h"

#include <QXmlStreamReader>

namespace tavrix::update {

namespace {

// Matches on the namespace address, so a feed may bind it to a prefix of its choice.
bool isAppcast(const QXmlStreamReader& reader, const char* name)
{
    return reader.namespaceUri() == QLatin1String(kAppcastNamespace) && reader.name() == QLatin1String(name);
}

void readEnclosure(const QXmlStreamReader& reader, AppcastItem& item, const QUrl& feedUrl)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    item.url = feedUrl.resolved(QUrl(attributes.value("url").toString()));
    bool ok = false;
    const qint64 length = attributes.value("length").toLongLong(&ok);
    // A missing, malformed or negative length becomes -1, which downloadVerified refuses.
    item.length = ok && length >= 0 ? length : -1;
    item.type = attributes.value("type").toString();
    item.edSignature = attributes.value(kAppcastNamespace, "edSignature").toString();
    // Older feeds put the versions on the enclosure.
    if (item.version.isEmpty())
        item.version = attributes.value(kAppcastNamespace, "version").toString();
    // Filled just when still empty: an element read earlier wins here, and one read later
    // overwrites the attribute.
    if (item.shortVersionString.isEmpty())
        item.shortVersionString = attributes.value(kAppcastNamespace, "shortVersionString").toString();
}

}  // namespace

QString AppcastItem::comparableVersion() const
{
    return shortVersionString.isEmpty() ? version : shortVersionString;
}

QList<AppcastItem> parseAppcast(const QByteArray& xml, const QUrl& feedUrl)
{
    QXmlStreamReader reader(xml);
    QList<AppcastItem> items;
    std::optional<AppcastItem> current;
    bool hasEnclosure = false;
    bool sawChannel = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.namespaceUri().isEmpty() && reader.name() == QLatin1String("channel")) {
                sawChannel = true;
            } else if (reader.namespaceUri().isEmpty() && reader.name() == QLatin1String("item")) {
                current = AppcastItem{};
                hasEnclosure = false;
            } else if (current && reader.namespaceUri().isEmpty() && reader.name() == QLatin1String("enclosure")) {
                readEnclosure(reader, *current, feedUrl);
                hasEnclosure = true;
            } else if (current && reader.namespaceUri().isEmpty() && reader.name() == QLatin1String("title")) {
                // readElementText consumes up to the closing tag and raises a reader error on a
                // nested element, which ends the loop and makes the parse throw.
                current->title = reader.readElementText().trimmed();
            } else if (current && isAppcast(reader, "version")) {
                current->version = reader.readElementText().trimmed();
            } else if (current && isAppcast(reader, "shortVersionString")) {
                current->shortVersionString = reader.readElementText().trimmed();
            }
        } else if (reader.isEndElement() && reader.namespaceUri().isEmpty() && reader.name() == QLatin1String("item")) {
            if (current && hasEnclosure && !current->comparableVersion().isEmpty())
                items.append(*current);
            // Cleared so that a title or version outside an item is ignored.
            current.reset();
        }
    }
    // Checked first, as broken XML may stop before the channel is reached; the items gathered so
    // far are discarded.
    if (reader.hasError()) {
        throw AppcastError(QStringLiteral("Malformed update feed at line %1: %2")
                               .arg(reader.lineNumber())
                               .arg(reader.errorString())
                               .toStdString());
    }
    if (!sawChannel)
        throw AppcastError("The update feed holds no RSS channel");
    return items;
}

std::optional<AppcastItem> newestNewerItem(const QList<AppcastItem>& items, const QString& currentVersion)
{
    std::optional<AppcastItem> newest;
    for (const AppcastItem& item : items) {
        if (compareVersions(item.comparableVersion(), currentVersion) <= 0)
            continue;
        // Strictly greater, so the earlier of two equal versions stays. With 1.2 running, a feed
        // of 1.2, 1.4, 1.3 skips the first, takes 1.4 and keeps it.
        if (!newest || compareVersions(item.comparableVersion(), newest->comparableVersion()) > 0)
            newest = item;
    }
    return newest;
}

}  // namespace tavrix::update
