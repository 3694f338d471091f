// The running copy hears a second launch however the request arrives: while
// it waits, or already written and closed by the time it looks.
#include "TAVRIX/single_instance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

    // What a second copy sends, written and closed before the first looks.
    bool sendRaw(const QByteArray& bytes)
    {
        QLocalSocket client;
        client.connectToServer(runtime.filePath(QStringLiteral("com.tavrix.test.instance")));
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

}  // namespace
}  // namespace tavrix::host
