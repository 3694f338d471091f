// libFuzzer target for the update feed: any bytes give the feed's items or
// AppcastError and nothing else, every item is one the updater can offer, the
// feed's own address changes nothing but the download addresses, and the
// newest newer item is newer than the running version and than every item.

#include "App/update/appcast.h"
#include "App/update/version_compare.h"
#include "fuzz/fuzz_check.h"

using namespace tavrix::update;
using tavrix::fuzz::require;

namespace {

std::optional<QList<AppcastItem>> parse(const QByteArray& xml, const QUrl& feedUrl)
{
    try {
        return parseAppcast(xml, feedUrl);
    } catch (const AppcastError&) {
        return std::nullopt;
    }
}

bool sameExceptUrl(const AppcastItem& a, const AppcastItem& b)
{
    return a.title == b.title && a.version == b.version && a.shortVersionString == b.shortVersionString
        && a.length == b.length && a.type == b.type && a.edSignature == b.edSignature;
}

void checkNewest(const QList<AppcastItem>& items, const QString& current)
{
    const std::optional<AppcastItem> newest = newestNewerItem(items, current);
    if (!newest) {
        for (const AppcastItem& item : items)
            require(compareVersions(item.comparableVersion(), current) <= 0, "no newer item is overlooked");
        return;
    }
    require(compareVersions(newest->comparableVersion(), current) > 0,
            "the offered item is newer than the running one");
    for (const AppcastItem& item : items) {
        const int order = compareVersions(item.comparableVersion(), newest->comparableVersion());
        require(order <= 0, "no item is newer than the offered one");
        require(order == -compareVersions(newest->comparableVersion(), item.comparableVersion()),
                "version order does not depend on the side");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char*>(data), qsizetype(size));
    const QUrl feedUrl(QStringLiteral("https://updates.example/tavrix/appcast.xml"));
    const auto items = parse(xml, feedUrl);
    const auto unplaced = parse(xml, QUrl());
    require(items.has_value() == unplaced.has_value(), "the feed's address does not decide whether it reads");
    if (!items)
        return 0;

    require(items->size() == unplaced->size(), "the feed's address does not change the items");
    for (qsizetype i = 0; i < items->size(); ++i) {
        const AppcastItem& item = (*items)[i];
        require(sameExceptUrl(item, (*unplaced)[i]), "the feed's address changes only the download address");
        require(!item.comparableVersion().isEmpty(), "every item has a version to compare");
        require(item.length >= -1, "a length is known or -1");
    }
    checkNewest(*items, QStringLiteral("1.0"));
    if (!items->isEmpty())
        checkNewest(*items, items->first().comparableVersion());
    return 0;
}
