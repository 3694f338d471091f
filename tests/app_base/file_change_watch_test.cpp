// The inotify watch behind the preferences watcher, as QFileSystemWatcher
// reports: writes, replacements and folder changes; a replaced or deleted
// file is no longer watched; a removed path says nothing more.

#include "App/utils/file_change_watch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

class FileChangeWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        write(file(), "{}");
    }
    QString file() const { return folder.filePath(QStringLiteral("preferences.json")); }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    // Runs the loop until done() or a deadline; true when done() came.
    static bool runUntil(const std::function<bool()>& done, int ms = 10000)
    {
        const QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    QTemporaryDir folder;
    tavrix::FileChangeWatch watch;
};

TEST_F(FileChangeWatchTest, AWriteOfTheFileIsReported)
{
    ASSERT_TRUE(watch.addPath(file()));
    EXPECT_FALSE(watch.addPath(file())) << "watched already";
    EXPECT_FALSE(watch.addPath(folder.filePath(QStringLiteral("missing"))));
    EXPECT_EQ(watch.files(), QStringList{file()});
    QSignalSpy changed(&watch, &tavrix::FileChangeWatch::fileChanged);
    write(file(), R"({"a":1})");
    ASSERT_TRUE(runUntil([&] { return !changed.isEmpty(); }));
    EXPECT_EQ(changed.first().first().toString(), file());
    EXPECT_EQ(watch.files(), QStringList{file()}) << "still watched after a write";
}

TEST_F(FileChangeWatchTest, AFileReplacedOrDeletedIsReportedAndNoLongerWatched)
{
    struct Case {
        const char* what;
        std::function<bool(const QString&)> change;
    };
    const Case cases[] = {
        {"replaced by a rename",
         [this](const QString& path) {
             write(path + QStringLiteral(".new"), R"({"b":2})");
             return ::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(),
                             QFile::encodeName(path).constData())
                 == 0;
         }},
        {"deleted", [](const QString& path) { return QFile::remove(path); }},
    };
    for (const Case& c : cases) {
        write(file(), "{}");
        ASSERT_TRUE(watch.addPath(file())) << c.what;
        QSignalSpy changed(&watch, &tavrix::FileChangeWatch::fileChanged);
        ASSERT_TRUE(c.change(file())) << c.what;
        ASSERT_TRUE(runUntil([&] { return watch.files().isEmpty(); })) << c.what;
        EXPECT_FALSE(changed.isEmpty()) << c.what;
    }
}

TEST_F(FileChangeWatchTest, TheFolderReportsFilesMadeInItAndARemovedPathSaysNothingMore)
{
    ASSERT_TRUE(watch.addPath(folder.path()));
    EXPECT_EQ(watch.directories(), QStringList{folder.path()});
    EXPECT_TRUE(watch.files().isEmpty());
    QSignalSpy changed(&watch, &tavrix::FileChangeWatch::directoryChanged);
    write(folder.filePath(QStringLiteral("other.json")), "{}");
    ASSERT_TRUE(runUntil([&] { return !changed.isEmpty(); }));
    EXPECT_EQ(changed.first().first().toString(), folder.path());

    watch.removePath(folder.path());
    EXPECT_TRUE(watch.directories().isEmpty());
    changed.clear();
    write(folder.filePath(QStringLiteral("third.json")), "{}");
    EXPECT_FALSE(runUntil([&] { return !changed.isEmpty(); }, 300));
}

}  // namespace
