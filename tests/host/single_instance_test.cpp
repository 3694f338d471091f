// The running copy hears a second launch however the request arrives: while
// it waits, or already written and closed by the time it looks.
#include "TAVRIX/single_instance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tavrix::host {
namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        previousRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", previousRuntime); }

    // Counts the activations the copy reports.
    void listen(SingleInstance& instance)
    {
        QObject::connect(&instance, &SingleInstance::activationRequested, [this] { ++activations; });
    }

    QString socketPath() const { return runtime.filePath(QStringLiteral("com.tavrix.test.instance")); }

    // What a second copy sends, written and closed before the first looks.
    bool sendRaw(const QByteArray& bytes)
    {
        QLocalSocket client;
        client.connectToServer(socketPath());
        if (!client.waitForConnected(1000))
            return false;
        client.write(bytes);
        const bool written = client.waitForBytesWritten(1000);
        client.disconnectFromServer();
        return written;
    }

    // Events until `count` activations were reported, or two seconds pass.
    bool waitFor(int count)
    {
        QDeadlineTimer deadline(2000);
        while (activations < count && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return activations == count;
    }

    QTemporaryDir runtime;
    QByteArray previousRuntime;
    int activations = 0;
};

TEST_F(SingleInstanceTest, ASecondCopyAsksTheFirstAndDoesNotClaim)
{
    SingleInstance first(QStringLiteral("com.tavrix.test"));
    ASSERT_TRUE(first.claim());
    listen(first);

    SingleInstance second(QStringLiteral("com.tavrix.test"));
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(waitFor(1));
}

TEST_F(SingleInstanceTest, ARequestWrittenAndClosedBeforeTheFirstLooksIsHeard)
{
    SingleInstance first(QStringLiteral("com.tavrix.test"));
    ASSERT_TRUE(first.claim());
    listen(first);

    // The first copy is busy: the second connects, writes and is gone
    // before the first's event loop runs again.
    ASSERT_TRUE(sendRaw("activate\n"));
    EXPECT_TRUE(waitFor(1));
}

TEST_F(SingleInstanceTest, OtherLinesAreIgnored)
{
    SingleInstance first(QStringLiteral("com.tavrix.test"));
    ASSERT_TRUE(first.claim());
    listen(first);
    ASSERT_TRUE(sendRaw("quit\nactivate now\n"));
    EXPECT_FALSE(waitFor(1));
}

// A socket served by another user: not asked (so the program is not told it
// already runs), and the copy starts, in its place. The server's user is
// compared with the one the copy trusts; here the trust goes to another uid.
TEST_F(SingleInstanceTest, ASocketServedByAnotherUserIsNotAskedAndDoesNotStopTheStart)
{
    SingleInstance foreign(QStringLiteral("com.tavrix.test"));
    ASSERT_TRUE(foreign.claim());
    listen(foreign);

    SingleInstance second(QStringLiteral("com.tavrix.test"));
    second.setTrustedUser(::getuid() + 1);
    EXPECT_TRUE(second.claim());
    EXPECT_FALSE(waitFor(1)) << "the foreign server was asked to come to the front";
}

TEST_F(SingleInstanceTest, TheServerHearsNoOtherUser)
{
    SingleInstance first(QStringLiteral("com.tavrix.test"));
    first.setTrustedUser(::getuid() + 1);
    ASSERT_TRUE(first.claim());
    listen(first);
    ASSERT_TRUE(sendRaw("activate\n"));
    EXPECT_FALSE(waitFor(1));
}

// Whatever is left where the socket goes never stops a start; what can be
// replaced is, so that the next launch finds this copy.
TEST_F(SingleInstanceTest, WhateverIsLeftInTheSocketsPlaceNeverStopsTheStart)
{
    struct Leftover {
        const char* what;
        std::function<void(const QString&)> make;
        bool replaced;
    };
    const Leftover leftovers[] = {
        {"nothing", [](const QString&) {}, true},
        {"a socket nobody serves (a crashed copy's)",
         [](const QString& path) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path - 1);
             ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             ::close(fd);
         },
         true},
        {"a plain file",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("not a socket");
         },
         true},
        {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path + "/inside")); }, false},
    };
    for (const Leftover& leftover : leftovers) {
        SCOPED_TRACE(leftover.what);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0700), 0);
        qputenv("XDG_RUNTIME_DIR", folder.path().toLocal8Bit());
        leftover.make(folder.filePath("com.tavrix.test.instance"));

        SingleInstance first(QStringLiteral("com.tavrix.test"));
        EXPECT_TRUE(first.claim());
        SingleInstance second(QStringLiteral("com.tavrix.test"));
        const bool secondRuns = second.claim();
        EXPECT_EQ(secondRuns, !leftover.replaced);
    }
}

// Idle connections and endless lines cost a bounded amount; a real request
// is still heard after them.
TEST_F(SingleInstanceTest, ConnectionsAndLinesAreCapped)
{
    SingleInstance first(QStringLiteral("com.tavrix.test"));
    ASSERT_TRUE(first.claim());
    listen(first);

    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < 60; ++i) {
        QCoreApplication::processEvents();  // the server accepts as they come
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(socketPath());
        ASSERT_TRUE(idle.back()->waitForConnected(1000));
    }
    QLocalSocket endless;
    endless.connectToServer(socketPath());
    ASSERT_TRUE(endless.waitForConnected(1000));
    endless.write(QByteArray(1024 * 1024, 'a'));
    QDeadlineTimer deadline(3000);
    while (!deadline.hasExpired() && endless.state() == QLocalSocket::ConnectedState) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        endless.waitForBytesWritten(10);
    }
    EXPECT_NE(endless.state(), QLocalSocket::ConnectedState) << "an endless line was kept";
    EXPECT_LE(first.connectionCount(), SingleInstance::kMaxConnections);

    SingleInstance second(QStringLiteral("com.tavrix.test"));
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(waitFor(1));
}

// Without a runtime folder the socket goes into a folder of the user's own in
// the temporary folder, made private; one that anyone else may write to is
// not used (the copy then runs without the check).
TEST_F(SingleInstanceTest, WithoutARuntimeFolderAPrivateFolderInTheTemporaryFolder)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QByteArray previousTemp = qgetenv("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    const QString folder = temp.filePath(QStringLiteral("tavrix-%1").arg(::getuid()));

    {
        SingleInstance first(QStringLiteral("com.tavrix.test"));
        EXPECT_EQ(first.socketPath(), folder + "/com.tavrix.test.instance");
        struct stat info { };
        ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_EQ(info.st_uid, ::getuid());
        ASSERT_TRUE(first.claim());
        SingleInstance second(QStringLiteral("com.tavrix.test"));
        EXPECT_FALSE(second.claim());
    }

    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    SingleInstance exposed(QStringLiteral("com.tavrix.test"));
    EXPECT_TRUE(exposed.socketPath().isEmpty());
    EXPECT_TRUE(exposed.claim());
    qputenv("TMPDIR", previousTemp);
}

}  // namespace
}  // namespace tavrix::host
