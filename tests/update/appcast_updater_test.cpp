// The appcast updater against a feed and downloads served over real local
// sockets, with an Ed25519 key pair made for the run.

#include "App/update/appcast_updater.h"
#include "tests/support/test_keys.h"
#include "tests/support/virtual_scheduler.h"
#include "tests/system_display/task_pump.h"
#include "tools/local-http/local_http_server.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavrix;
using namespace tavrix::update;
using tavrix::localhttp::Request;
using tavrix::localhttp::Response;

namespace {

// Puts the given item elements into one RSS channel and returns UTF-8 bytes, ready for the server
// to send. The items go in unescaped, so they must already be well-formed XML unless a test wants
// a broken feed.
QByteArray feedWith(const QString& items)
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
<channel><title>TAVRIX</title>%1</channel></rss>)")
        .arg(items)
        .toUtf8();
}

// Builds one feed entry whose title, version and short version string are all the same text.
// Neither the length nor the signature is checked against a file here, so a test can make the feed
// claim something untrue about what the server sends.
QString itemXml(const QString& version, const QString& file, qint64 length, const QString& signature)
{
    // The two-argument arg() fills %1 and %2 in a single pass. Each later arg() takes the lowest
    // number still left, so the length must come before the signature: %3, then %4.
    return QStringLiteral(R"(<item><title>%1</title><sparkle:version>%1</sparkle:version>
<sparkle:shortVersionString>%1</sparkle:shortVersionString>
<enclosure url="/files/%2" length="%3" type="application/octet-stream" sparkle:edSignature="%4"/></item>)")
        .arg(version, file)
        .arg(length)
        .arg(signature);
}

// True when the task fails with an UpdateError (waited for inside a
// coroutine, so a task that fails before its first wait is handled too).
QCoro::Task<bool> failsWithUpdateError(QCoro::Task<void> task)
{
    // Only UpdateError counts as the expected failure. Any other exception leaves the coroutine
    // and reaches the caller's waitFor.
    try {
        co_await std::move(task);
    } catch (const UpdateError&) {
        co_return true;
    }
    co_return false;
}

class AppcastUpdaterTest : public ::testing::Test {
protected:
    // The key file and the listening server must both exist before makeUpdater(), which hands out
    // the key's path and the server's origin.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        keys.writePublicPem(dir.filePath("update_key.pem"));
        ASSERT_TRUE(server.listen()) << server.errorString().toStdString();
    }

    // Copies maxFeedBytes into the options, so a test that changes the limit has to do so before
    // this call. The feed, the file and the hold flags are read at each request instead and may
    // change while an updater lives. A clock passed in must outlive the updater, which is why
    // tests declare it first.
    std::unique_ptr<AppcastUpdater> makeUpdater(const QString& currentVersion = "1.0.0",
                                                VirtualScheduler* clock = nullptr)
    {
        AppcastUpdaterOptions options;
        options.scheduler = clock;
        options.maxFeedBytes = maxFeedBytes;
        options.feedUrl = QUrl(server.origin() + "/montior/appcast.xml");
        options.currentVersion = currentVersion;
        options.publicKeyPath = dir.filePath("update_key.pem");
        options.downloadDir = dir.filePath("downloads");
        // Records the URL instead of starting a desktop program, and reports success as if one had
        // taken it. It captures the fixture, which outlives the updaters made in the test bodies.
        options.open = [this](const QUrl& url) {
            opened.append(url);
            return true;
        };
        return std::make_unique<AppcastUpdater>(options);
    }

    // Handler for each request to the local server. The path is noted before it is matched, so
    // served also counts requests that end in 404 and ones whose answer is held back. Tests use
    // its size to know that a request has arrived.
    Response serve(const Request& request)
    {
        served.append(request.path);
        if (request.path == "/montior/appcast.xml") {
            Response answer{200, "application/xml", feed};
            answer.hold = holdFeed;
            return answer;
        }
        if (request.path == "/files/" + fileName) {
            Response answer{200, "application/octet-stream", fileBody};
            answer.hold = holdFile;
            return answer;
        }
        return {404, "text/plain", "missing"};
    }

    // Lists visible files only; names beginning with a dot need QDir::Hidden. A folder that was
    // never created gives an empty list, the same as an empty folder.
    QStringList downloadedFiles() const { return QDir(dir.filePath("downloads")).entryList(QDir::Files); }

    QTemporaryDir dir;
    // GoogleTest builds a new fixture for each test, so each has its own key pair. SetUp writes
    // the public half, and signBase64() on this object makes the signatures that match it.
    tavrix::test::TestKeyPair keys = tavrix::test::TestKeyPair::ed25519();
    // The handler uses members declared further down. That works because no request can come
    // before listen() in SetUp, when all of them are constructed.
    localhttp::LocalHttpServer server{[this](const Request& r) { return serve(r); }};
    QByteArray feed;
    bool holdFeed = false;
    bool holdFile = false;
    // Starts at the updater's own default, so a test that leaves it alone runs with the normal
    // limit.
    qint64 maxFeedBytes = AppcastUpdaterOptions().maxFeedBytes;
    QString fileName = "tavrix_1.2.0.deb";
    // 300003 bytes. The different ending makes a lost or misplaced tail visible when the contents
    // are compared.
    QByteArray fileBody = QByteArray(300000, 'x') + "end";
    QStringList served;
    QList<QUrl> opened;
};

}  // namespace

TEST_F(AppcastUpdaterTest, NewerSignedItemIsAvailableAndItsVerifiedDownloadGoesToTheInstaller)
{
    // Both items are newer than 1.0.0, and the one to be offered is 1.2.0. The length 10 and
    // signature "x" of 1.1.0 match no file, yet they must not disturb the check.
    feed = feedWith(itemXml("1.1.0", "old.deb", 10, "x")
                    + itemXml("1.2.0", fileName, fileBody.size(), keys.signBase64(fileBody)));
    auto updater = makeUpdater();
    // A spy records only what is emitted after it is made, so all of them are attached before the
    // check starts.
    QSignalSpy checking(updater.get(), &AutoUpdater::checkingForUpdate);
    QSignalSpy available(updater.get(), &AutoUpdater::updateAvailable);
    QSignalSpy downloaded(updater.get(), &AutoUpdater::updateDownloaded);
    QSignalSpy errors(updater.get(), &AutoUpdater::updateError);
    QSignalSpy progress(updater.get(), &AutoUpdater::downloadProgress);

    QCoro::waitFor(updater->checkForUpdates(false));
    EXPECT_EQ(checking.count(), 1);
    ASSERT_EQ(available.count(), 1);
    EXPECT_EQ(available[0][0].value<AppcastItem>().shortVersionString, "1.2.0");

    QCoro::waitFor(updater->installUpdate());
    // The streamed message is evaluated only when the assertion fails, so errors[0][0] is not
    // touched while the list is empty.
    ASSERT_EQ(errors.count(), 0) << errors[0][0].toString().toStdString();
    ASSERT_EQ(downloaded.count(), 1);
    const QString path = downloaded[0][1].toString();
    EXPECT_EQ(path, dir.filePath("downloads/" + fileName));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), fileBody);
    EXPECT_EQ(downloadedFiles(), QStringList{fileName});
    // Progress may be reported any number of times, but the last report must have received and
    // total both at 300003.
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last()[0].toLongLong(), fileBody.size());
    EXPECT_EQ(progress.last()[1].toLongLong(), fileBody.size());
    // A package goes to the desktop's package installer.
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(path)});
}

TEST_F(AppcastUpdaterTest, OtherFilesAreHandedOverByOpeningTheirFolder)
{
    // The server and the feed both use fileName, so changing it before the feed is built keeps the
    // two in step. Unlike the .deb above, this archive must lead to the downloads folder being
    // opened, not the file.
    fileName = "tavrix-1.2.0.tar.gz";
    feed = feedWith(itemXml("1.2.0", fileName, fileBody.size(), keys.signBase64(fileBody)));
    auto updater = makeUpdater();
    QCoro::waitFor(updater->checkForUpdates(false));
    QCoro::waitFor(updater->installUpdate());
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(dir.filePath("downloads"))});
}

TEST_F(AppcastUpdaterTest, OnlyOlderOrEqualItemsMeanNotAvailable)
{
    // "1.0" equals the running "1.0.0" because missing parts count as zero, so it is no update
    // even though the texts differ.
    feed = feedWith(itemXml("0.9", "a.deb", 1, "x") + itemXml("1.0", "b.deb", 1, "x"));
    auto updater = makeUpdater("1.0.0");
    QSignalSpy available(updater.get(), &AutoUpdater::updateAvailable);
    QSignalSpy notAvailable(updater.get(), &AutoUpdater::updateNotAvailable);
    QCoro::waitFor(updater->checkForUpdates(false));
    EXPECT_EQ(available.count(), 0);
    EXPECT_EQ(notAvailable.count(), 1);
    // With no update found by the check, installUpdate() throws UpdateError to its caller instead
    // of finishing normally.
    EXPECT_TRUE(QCoro::waitFor(failsWithUpdateError(updater->installUpdate())));
}

TEST_F(AppcastUpdaterTest, MalformedFeedIsAnErrorEvent)
{
    // The title is still open when the item closes, which is not well-formed XML. The check itself
    // must finish without throwing and report the problem through the signal.
    feed = "<rss><channel><item><title>1.2</item></channel>";
    auto updater = makeUpdater();
    QSignalSpy errors(updater.get(), &AutoUpdater::updateError);
    QSignalSpy available(updater.get(), &AutoUpdater::updateAvailable);
    QCoro::waitFor(updater->checkForUpdates(false));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_TRUE(errors[0][0].toString().contains("Malformed update feed")) << errors[0][0].toString().toStdString();
    EXPECT_EQ(available.count(), 0);
}

TEST_F(AppcastUpdaterTest, FeedTheServerDoesNotHaveIsAnErrorEvent)
{
    // Builds its own options because makeUpdater() always points at the path the server knows. The
    // handler answers this one with 404, and the status must show up in the message.
    AppcastUpdaterOptions options;
    options.feedUrl = QUrl(server.origin() + "/elsewhere.xml");
    AppcastUpdater updater(options);
    QSignalSpy errors(&updater, &AutoUpdater::updateError);
    QCoro::waitFor(updater.checkForUpdates(false));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_TRUE(errors[0][0].toString().contains("404"));
}

// One way for a download to be wrong, with a part of the message that must name it. The tamper
// function gets honest values by reference and changes only what its case is about.
struct RefusedDownload {
    const char* name;
    // Changes the served file or the feed's claims after signing.
    std::function<void(QByteArray& body, qint64& length, QString& signature)> tamper;
    const char* expectedError;
};

// Takes WithParamInterface rather than TestWithParam, since the fixture already derives from
// ::testing::Test and a second such base would be ambiguous.
class RefusedDownloads : public AppcastUpdaterTest, public ::testing::WithParamInterface<RefusedDownload> { };

TEST_P(RefusedDownloads, AreDeletedAndReportedAsErrors)
{
    QByteArray body = fileBody;
    qint64 length = body.size();
    QString signature = keys.signBase64(body);
    // Length and signature were taken from the untouched body, so a case that changes only the
    // body leaves the feed describing the old one. "Truncated" serves 299003 bytes against a claim
    // of 300003, and "LongerThanTheFeedSays" serves 300007.
    GetParam().tamper(body, length, signature);
    fileBody = body;
    feed = feedWith(itemXml("1.2.0", fileName, length, signature));

    auto updater = makeUpdater();
    QSignalSpy errors(updater.get(), &AutoUpdater::updateError);
    QSignalSpy downloaded(updater.get(), &AutoUpdater::updateDownloaded);
    QCoro::waitFor(updater->checkForUpdates(false));
    QCoro::waitFor(updater->installUpdate());

    ASSERT_EQ(errors.count(), 1);
    EXPECT_TRUE(errors[0][0].toString().contains(GetParam().expectedError)) << errors[0][0].toString().toStdString();
    EXPECT_EQ(downloaded.count(), 0);
    EXPECT_TRUE(downloadedFiles().isEmpty()) << downloadedFiles().join(",").toStdString();
    EXPECT_TRUE(opened.isEmpty());
}

// The name of each case becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores. "WrongSignature" replaces one byte and keeps the length, so a size check
// alone cannot catch it.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedDownloads,
    ::testing::Values(
        RefusedDownload{"WrongSignature", [](QByteArray& body, qint64&, QString&) { body[10] = 'y'; },
                        "does not match"},
        RefusedDownload{"SignatureByAnotherKey",
                        [](QByteArray& body, qint64&, QString& signature) {
                            // A genuine signature of the very bytes served, but from a fresh key
                            // pair whose public half is not the one in update_key.pem.
                            signature = tavrix::test::TestKeyPair::ed25519().signBase64(body);
                        },
                        "does not match"},
        RefusedDownload{"Unsigned", [](QByteArray&, qint64&, QString& signature) { signature.clear(); }, "not signed"},
        RefusedDownload{"Truncated", [](QByteArray& body, qint64&, QString&) { body.chop(1000); }, "incomplete"},
        RefusedDownload{"LongerThanTheFeedSays", [](QByteArray& body, qint64&, QString&) { body.append("more"); },
                        "longer"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppcastUpdaterTest, MissingUpdateKeyRefusesTheDownload)
{
    feed = feedWith(itemXml("1.2.0", fileName, fileBody.size(), keys.signBase64(fileBody)));
    // SetUp has already written the key, so it is removed again before the updater is made. The
    // feed and file are otherwise correct, leaving the key as the only reason to refuse.
    QFile::remove(dir.filePath("update_key.pem"));
    auto updater = makeUpdater();
    QSignalSpy errors(updater.get(), &AutoUpdater::updateError);
    QCoro::waitFor(updater->checkForUpdates(false));
    QCoro::waitFor(updater->installUpdate());
    ASSERT_EQ(errors.count(), 1);
    EXPECT_TRUE(errors[0][0].toString().contains("Cannot read public key"));
    EXPECT_TRUE(downloadedFiles().isEmpty());
}

TEST_F(AppcastUpdaterTest, AFeedTheServerHoldsEndsAtTheTimeLimitAndTheNextCheckRuns)
{
    VirtualScheduler clock;
    feed = feedWith(itemXml("1.0.0", "same.deb", 1, "x"));
    holdFeed = true;
    auto updater = makeUpdater("1.0.0", &clock);
    QSignalSpy errors(updater.get(), &AutoUpdater::updateError);
    QSignalSpy notAvailable(updater.get(), &AutoUpdater::updateNotAvailable);
    bool finished = false;
    // Started without waiting: the held answer keeps this check unfinished until the virtual clock
    // is moved further down.
    test::markDone(updater->checkForUpdates(false), &finished);
    // The sockets are real and only the time is virtual, so the test has to pump until the request
    // has truly reached the server.
    test::pumpUntil(clock, [&] { return served.size() == 1; });

    // While the first check waits, another one is not started.
    QCoro::waitFor(updater->checkForUpdates(false));
    // The second call has returned while the first is still open, and no second request was made
    // for it.
    EXPECT_EQ(served.size(), 1);

    const int64_t limit = AppcastUpdaterOptions().feedTimeoutMs;
    clock.advance(limit - 1);
    // The next timer must be exactly one millisecond away, which pins the limit to its exact
    // value. Pumping here also gives a check that ends too early the chance to show it before the
    // next line looks.
    test::pumpUntil(clock, [&] { return clock.nextDueMs() == clock.nowMs() + 1; });
    EXPECT_FALSE(finished);
    clock.advance(1);
    test::pumpUntil(clock, [&] { return finished; });
    ASSERT_EQ(errors.count(), 1);
    EXPECT_TRUE(errors[0][0].toString().contains("timed out")) << errors[0][0].toString().toStdString();

    // The failed check frees the next one, which now gets its answer.
    holdFeed = false;
    // Reset before the flag is used again; otherwise the following pumpUntil would return at once
    // on the old value.
    finished = false;
    test::markDone(updater->checkForUpdates(false), &finished);
    test::pumpUntil(clock, [&] { return finished; });
    // One request was held and one answered. The feed offers 1.0.0, the running version, so the
    // answer is "not available".
    EXPECT_EQ(served.size(), 2);
    EXPECT_EQ(notAvailable.count(), 1);
}

TEST_F(AppcastUpdaterTest, AFeedPastTheSizeLimitIsRefusedWithoutReadingItAll)
{
    struct Case {
        qint64 padding;  // bytes of comment before the feed's items
        bool refused;
    };
    const QByteArray items = feedWith(itemXml("1.2.0", fileName, fileBody.size(), keys.signBase64(fileBody)));
    // 65536 bytes, the number the error message must contain.
    maxFeedBytes = 64 * 1024;
    // The padding is counted so that the whole feed, items plus 7 plus padding, comes to exactly
    // 65536 bytes in the second case, which is accepted, and to 65537 in the third, which is
    // refused.
    for (const Case& c : {Case{0, false}, Case{maxFeedBytes - items.size() - 7, false},
                          Case{maxFeedBytes - items.size() - 6, true}, Case{8 * 1024 * 1024, true}}) {
        // "<!---->" around the padding: 7 bytes.
        feed = items;
        // The comment goes after the XML declaration, because nothing may stand before that in a
        // document.
        feed.insert(feed.indexOf("<rss"), "<!--" + QByteArray(c.padding, 'p') + "-->");
        auto updater = makeUpdater();
        QSignalSpy errors(updater.get(), &AutoUpdater::updateError);
        QSignalSpy available(updater.get(), &AutoUpdater::updateAvailable);
        QCoro::waitFor(updater->checkForUpdates(false));
        EXPECT_EQ(available.count(), c.refused ? 0 : 1) << c.padding;
        ASSERT_EQ(errors.count(), c.refused ? 1 : 0) << c.padding;
        if (c.refused) {
            EXPECT_TRUE(errors[0][0].toString().contains("larger than 65536 bytes"))
                << errors[0][0].toString().toStdString();
        }
    }
}

TEST_F(AppcastUpdaterTest, ADownloadLeftUnfinishedIsRemovedAtTheNextStart)
{
    ASSERT_TRUE(QDir().mkpath(dir.filePath("downloads")));
    // Only names ending in ".part" are leftovers, hidden ones included. The finished package and
    // "notes.partial" must survive.
    for (const char* name : {"tavrix_1.2.0.deb.part", ".hidden.part", "tavrix_1.1.0.deb", "notes.partial"}) {
        QFile file(dir.filePath("downloads/") + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // Making the updater is enough to clean the folder; no check is started.
    auto updater = makeUpdater();
    // Hidden files are listed here, unlike in downloadedFiles(), so that a remaining
    // ".hidden.part" would be seen.
    EXPECT_EQ(QDir(dir.filePath("downloads")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"notes.partial", "tavrix_1.1.0.deb"}));
}

TEST_F(AppcastUpdaterTest, ADownloadThatStallsEndsAndTheNextCheckRuns)
{
    VirtualScheduler clock;
    feed = feedWith(itemXml("1.2.0", fileName, fileBody.size(), keys.signBase64(fileBody)));
    holdFile = true;
    auto updater = makeUpdater("1.0.0", &clock);
    QSignalSpy errors(updater.get(), &AutoUpdater::updateError);
    QSignalSpy available(updater.get(), &AutoUpdater::updateAvailable);
    bool finished = false;
    test::markDone(updater->checkForUpdates(false), &finished);
    test::pumpUntil(clock, [&] { return finished; });
    ASSERT_EQ(available.count(), 1);

    finished = false;
    test::markDone(updater->installUpdate(), &finished);
    // The feed was the first request, so the second is the file.
    test::pumpUntil(clock, [&] { return served.size() == 2; });
    const int64_t limit = AppcastUpdaterOptions().downloadStallTimeoutMs;
    // Waits until the stall timer is set for the full limit from now. Moving the clock before that
    // would leave the timer counting from a later moment, and the limit - 1 step below would prove
    // nothing.
    test::pumpUntil(clock, [&] { return clock.nextDueMs() == clock.nowMs() + limit; });
    clock.advance(limit - 1);
    test::pumpUntil(clock, [&] { return clock.nextDueMs() == clock.nowMs() + 1; });
    EXPECT_FALSE(finished);
    clock.advance(1);
    test::pumpUntil(clock, [&] { return finished; });
    ASSERT_EQ(errors.count(), 1);
    EXPECT_TRUE(errors[0][0].toString().contains("Download timed out while receiving"))
        << errors[0][0].toString().toStdString();
    // The stalled download must leave no visible file behind.
    EXPECT_TRUE(downloadedFiles().isEmpty());

    finished = false;
    test::markDone(updater->checkForUpdates(false), &finished);
    test::pumpUntil(clock, [&] { return finished; });
    // Feed, file and feed again: the failed install no longer blocks a check, and the same version
    // is offered a second time.
    EXPECT_EQ(served.size(), 3);
    EXPECT_EQ(available.count(), 2);
}
