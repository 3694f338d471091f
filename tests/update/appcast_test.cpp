/*
 * Tests how a Sparkle feed is parsed and how an update is picked from it, all from in-memory
 * documents. Two tests parse the shared kFeed: one checks the fields of each item, the other
 * passes the items on to newestNewerItem(). The last test expects an AppcastError for input that
 * is no feed.
 */
#include "App/update/appcast.h"

#include <gtest/gtest.h>

using namespace tavrix::update;

namespace {

// The items differ on purpose: child elements with a relative URL, enclosure attributes with an
// absolute one, and an item without an enclosure.
const QByteArray kFeed = R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
  <channel>
    <title>TAVRIX</title>
    <item>
      <title>Version 1.9</title>
      <sparkle:version>19</sparkle:version>
      <sparkle:shortVersionString>1.9</sparkle:shortVersionString>
      <enclosure url="files/tavrix_1.9.deb" length="1200" type="application/octet-stream"
                 sparkle:edSignature="c2ln"/>
    </item>
    <item>
      <title>Version 1.10</title>
      <enclosure url="https://cdn.example/tavrix_1.10.deb" length="2048" type="application/vnd.debian.binary-package"
                 sparkle:version="110" sparkle:shortVersionString="1.10" sparkle:edSignature="AAAA"/>
    </item>
    <item><title>No enclosure</title><sparkle:version>99</sparkle:version></item>
  </channel>
</rss>)";

}  // namespace

TEST(Appcast, ReadsItemsWithTheirEnclosuresInFeedOrder)
{
    const QList<AppcastItem> items = parseAppcast(kFeed, QUrl("https://update.example/montior/appcast.xml"));
    // The feed has three items; the one without an enclosure is dropped.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].title, "Version 1.9");
    EXPECT_EQ(items[0].version, "19");
    EXPECT_EQ(items[0].shortVersionString, "1.9");
    // The relative URL resolves against the feed's address, replacing appcast.xml.
    EXPECT_EQ(items[0].url, QUrl("https://update.example/montior/files/tavrix_1.9.deb"));
    EXPECT_EQ(items[0].length, 1200);
    EXPECT_EQ(items[0].type, "application/octet-stream");
    EXPECT_EQ(items[0].edSignature, "c2ln");
    // Versions given as enclosure attributes, as older feeds do.
    EXPECT_EQ(items[1].version, "110");
    EXPECT_EQ(items[1].shortVersionString, "1.10");
    EXPECT_EQ(items[1].url, QUrl("https://cdn.example/tavrix_1.10.deb"));
}

TEST(Appcast, NewestNewerItemKnowsThatOnePointTenFollowsOnePointNine)
{
    const QList<AppcastItem> items = parseAppcast(kFeed);
    // Compared as text, "1.9" would beat "1.10"; the parts must compare as numbers, 10 over 9.
    const auto newest = newestNewerItem(items, "1.0.0");
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->shortVersionString, "1.10");
    // 1.10 equals 1.10.0, so nothing is newer. Comparing the item's version "110" instead would
    // offer an update.
    EXPECT_FALSE(newestNewerItem(items, "1.10.0"));
    EXPECT_EQ(newestNewerItem(items, "1.9.5")->shortVersionString, "1.10");
}

TEST(Appcast, MalformedOrForeignDocumentsAreRefused)
{
    // The first leaves item unclosed; the last is well formed but not RSS.
    const QByteArray bad[] = {
        "<rss><channel><item></channel></rss>",
        "not xml at all",
        "",
        "<html><body>maintenance</body></html>",
    };
    for (const QByteArray& xml : bad)
        EXPECT_THROW(parseAppcast(xml), AppcastError) << xml.constData();
}
