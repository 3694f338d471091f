#include "App/utils/preferences_store.h"
#include "App/utils/sp.h"
#include "temp_store.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <limits>
#include <sys/resource.h>

namespace tavrix {
namespace {

using test::TempStoreTest;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class SpTest : public TempStoreTest { };

TEST_F(SpTest, FreshStoreHasNoKeysSoExitActionFallsBackToAskUser)
{
    const char* intKeys[] = {PrefKeys::exitAction,        PrefKeys::lastUpdateCheckTime,
                             PrefKeys::serverTimeDiffer,  PrefKeys::cachedSelectedDisplayId,
                             PrefKeys::displayBrightness, PrefKeys::displayVolume};
    for (const char* key : intKeys)
        EXPECT_EQ(QCoro::waitFor(Sp::getInt(key)), std::nullopt) << key;
    EXPECT_EQ(QCoro::waitFor(Sp::getBool(PrefKeys::isFirstLaunch)), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(Sp::getString(PrefKeys::localLang)), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(Sp::getInt(PrefKeys::exitAction)).value_or(0), 0);
    EXPECT_FALSE(QFile::exists(storePath())) << "reading must not create the file";
}

TEST_F(SpTest, TasksCompleteBeforeTheyReturn)
{
    auto write = Sp::setInt(PrefKeys::displayContrast, 42);
    EXPECT_TRUE(write.isReady());
    auto read = Sp::getInt(PrefKeys::displayContrast);
    ASSERT_TRUE(read.isReady());
    EXPECT_EQ(QCoro::waitFor(read), 42);
}

TEST_F(SpTest, ValuesKeepTheirTypeAcrossARestart)
{
    const int64_t big = std::numeric_limits<int64_t>::max();
    ASSERT_TRUE(QCoro::waitFor(Sp::setInt("n_big", big)));
    ASSERT_TRUE(QCoro::waitFor(Sp::setInt("n_negative", -7)));
    ASSERT_TRUE(QCoro::waitFor(Sp::setBool("flag", false)));
    ASSERT_TRUE(QCoro::waitFor(Sp::setString("digits", "123")));
    ASSERT_TRUE(QCoro::waitFor(Sp::setString("text", "内建显示器 \"quoted\"")));

    Sp::setStoreFile(storePath());  // a new process reading the same file

    EXPECT_EQ(QCoro::waitFor(Sp::getInt("n_big")), big);
    EXPECT_EQ(QCoro::waitFor(Sp::getInt("n_negative")), -7);
    EXPECT_EQ(QCoro::waitFor(Sp::getBool("flag")), false);
    EXPECT_EQ(QCoro::waitFor(Sp::getString("digits")), QString("123"));
    EXPECT_EQ(QCoro::waitFor(Sp::getString("text")), QString("内建显示器 \"quoted\""));

    // Asked as another type: none, never a conversion.
    EXPECT_EQ(QCoro::waitFor(Sp::getString("n_big")), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(Sp::getBool("n_negative")), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(Sp::getInt("flag")), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(Sp::getInt("digits")), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(Sp::getBool("text")), std::nullopt);
}

TEST_F(SpTest, LeftoversOfAKilledSaveAreRemovedAtStartAndNothingElse)
{
    ASSERT_TRUE(QCoro::waitFor(Sp::setInt("kept", 5)));
    const QDir folder(dir.path());
    auto touch = [&](const QString& name) {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\"half\":");
    };
    touch("preferences.json.aB3dE9");  // what a save killed before its rename leaves
    touch("preferences.json.Zz0000");
    const QStringList untouched = {"preferences.json.corrupt-20260101000000", "preferences.json.abc",
                                   "preferences.json.aB3dE9x", "other.json.aB3dE9", "notes.txt"};
    for (const QString& name : untouched)
        touch(name);

    Sp::setStoreFile(storePath());  // the next start
    EXPECT_EQ(QCoro::waitFor(Sp::getInt("kept")), 5);

    EXPECT_FALSE(folder.exists("preferences.json.aB3dE9"));
    EXPECT_FALSE(folder.exists("preferences.json.Zz0000"));
    for (const QString& name : untouched)
        EXPECT_TRUE(folder.exists(name)) << name.toStdString();
    EXPECT_TRUE(folder.exists("preferences.json"));
}

TEST_F(SpTest, FractionalNumbersAreNotIntegers)
{
    writeAll(storePath(), R"({"fraction": 5.5, "huge": 1e300, "whole": 12})");
    Sp::setStoreFile(storePath());
    EXPECT_EQ(QCoro::waitFor(Sp::getInt("fraction")), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(Sp::getInt("huge")), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(Sp::getInt("whole")), 12);
}

TEST_F(SpTest, OverwritingAKeyKeepsTheOthers)
{
    ASSERT_TRUE(QCoro::waitFor(Sp::setInt(PrefKeys::exitAction, 1)));
    ASSERT_TRUE(QCoro::waitFor(Sp::setBool(PrefKeys::isFirstLaunch, false)));
    ASSERT_TRUE(QCoro::waitFor(Sp::setInt(PrefKeys::exitAction, 2)));
    const QJsonObject onDisk = QJsonDocument::fromJson(readAll(storePath())).object();
    EXPECT_EQ(onDisk.value(PrefKeys::exitAction).toInteger(), 2);
    EXPECT_EQ(onDisk.value(PrefKeys::isFirstLaunch), QJsonValue(false));
    EXPECT_EQ(onDisk.size(), 2);
}

struct CorruptCase {
    const char* name;
    QByteArray content;
};

class SpCorruptFileTest : public SpTest, public ::testing::WithParamInterface<CorruptCase> { };

TEST_P(SpCorruptFileTest, IsMovedAsideAndTheStoreStartsEmpty)
{
    const QByteArray content = GetParam().content;
    writeAll(storePath(), content);
    clock.advance(3723000);  // 01:02:03 after the virtual start
    Sp::setStoreFile(storePath());

    EXPECT_EQ(QCoro::waitFor(Sp::getInt(PrefKeys::exitAction)), std::nullopt);

    const QString stamp = clock.wallClock().toLocalTime().toString("yyyyMMddHHmmss");
    const QString aside = storePath() + ".corrupt-" + stamp;
    EXPECT_EQ(readAll(aside), content) << "the unusable file is kept byte for byte";
    EXPECT_FALSE(QFile::exists(storePath()));

    ASSERT_TRUE(QCoro::waitFor(Sp::setInt(PrefKeys::exitAction, 1)));
    Sp::setStoreFile(storePath());
    EXPECT_EQ(QCoro::waitFor(Sp::getInt(PrefKeys::exitAction)), 1);
    EXPECT_EQ(readAll(aside), content);
}

INSTANTIATE_TEST_SUITE_P(Contents, SpCorruptFileTest,
                         ::testing::Values(CorruptCase{"Truncated", R"({"exit_action": 1, "is_first)"},
                                           CorruptCase{"Empty", ""}, CorruptCase{"ArrayRoot", "[1, 2, 3]"},
                                           CorruptCase{"Binary", QByteArray("\x00\xff\xfe{", 4)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpTest, SecondCorruptFileInTheSameSecondDoesNotReplaceTheFirst)
{
    writeAll(storePath(), "first");
    Sp::setStoreFile(storePath());
    (void)QCoro::waitFor(Sp::getBool("x"));
    writeAll(storePath(), "second");
    Sp::setStoreFile(storePath());
    (void)QCoro::waitFor(Sp::getBool("x"));

    const QString base = storePath() + ".corrupt-" + clock.wallClock().toLocalTime().toString("yyyyMMddHHmmss");
    EXPECT_EQ(readAll(base), "first");
    EXPECT_EQ(readAll(base + "-2"), "second");
}

// What no preferences file can be is refused at once, never read on and on
// or waited for, moved aside (kept, not deleted) and the store starts empty
// and saves again: a FIFO nobody writes to, links to endless devices, a file
// of megabytes.
TEST_F(SpTest, WhatIsNoPreferencesFileIsRefusedAtOnceAndKept)
{
    struct Case {
        const char* what;
        std::function<void(const QString&)> make;
    };
    const QByteArray oversized = "{\"k\": \"" + QByteArray(PreferencesStore::kMaxFileBytes, 'a') + "\"}";
    const Case cases[] = {
        {"a FIFO", [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }},
        {"a link to /dev/zero", [](const QString& path) { ASSERT_TRUE(QFile::link("/dev/zero", path)); }},
        {"a link to /dev/urandom", [](const QString& path) { ASSERT_TRUE(QFile::link("/dev/urandom", path)); }},
        {"valid JSON past the size limit", [&](const QString& path) { writeAll(path, oversized); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString path = folder.filePath("preferences.json");
        c.make(path);
        Sp::setStoreFile(path);

        EXPECT_EQ(QCoro::waitFor(Sp::getString("k")), std::nullopt);
        const QStringList aside =
            QDir(folder.path()).entryList({"preferences.json.corrupt-*"}, QDir::System | QDir::Files);
        EXPECT_EQ(aside.size(), 1) << "what was there is kept aside";
        EXPECT_TRUE(QCoro::waitFor(Sp::setString("k", "v")));
        Sp::setStoreFile(path);
        EXPECT_EQ(QCoro::waitFor(Sp::getString("k")), QString("v"));
    }
    Sp::setStoreFile(storePath());
}

TEST_F(SpTest, StorePathThatIsAFolderIsMovedAsideToo)
{
    ASSERT_TRUE(QDir().mkpath(storePath()));
    Sp::setStoreFile(storePath());
    EXPECT_EQ(QCoro::waitFor(Sp::getString("k")), std::nullopt);
    EXPECT_TRUE(QCoro::waitFor(Sp::setString("k", "v")));
    EXPECT_EQ(QCoro::waitFor(Sp::getString("k")), QString("v"));
}

// Lets writes beyond `bytes` fail for the lifetime of the object, as a full
// disk or a crash in the middle of writing would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};

TEST_F(SpTest, FailedWriteLeavesTheOldFileAndValue)
{
    ASSERT_TRUE(QCoro::waitFor(Sp::setString(PrefKeys::localLang, "de")));
    const QByteArray before = readAll(storePath());

    bool saved = true;
    {
        FileSizeLimit limit(before.size() + 16);
        saved = QCoro::waitFor(Sp::setString(PrefKeys::localLang, QString(4096, 'x')));
    }

    EXPECT_FALSE(saved);
    EXPECT_EQ(readAll(storePath()), before);
    EXPECT_EQ(QCoro::waitFor(Sp::getString(PrefKeys::localLang)), QString("de"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"preferences.json"})
        << "no half-written temporary file is left behind";

    ASSERT_TRUE(QCoro::waitFor(Sp::setString(PrefKeys::localLang, "fr")));
    Sp::setStoreFile(storePath());
    EXPECT_EQ(QCoro::waitFor(Sp::getString(PrefKeys::localLang)), QString("fr"));
}

}  // namespace
}  // namespace tavrix
