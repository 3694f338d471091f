// A descriptor waited for off the loop: the callback runs on the watching
// thread's loop for as long as there is something to read, and never after
// the watch is gone.

#include "App/core/readable_watch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

namespace {

class ReadableWatchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::pipe(fds), 0); }
    void TearDown() override
    {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    void write(int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            ASSERT_EQ(::write(fds[1], "x", 1), 1);
    }
    // Runs the loop until done() or a deadline; true when done() came.
    static bool runUntil(const std::function<bool()>& done, int ms = 10000)
    {
        const QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }
    char readOne() const
    {
        char byte = 0;
        EXPECT_EQ(::read(fds[0], &byte, 1), 1);
        return byte;
    }

    int fds[2] = {-1, -1};
};

TEST_F(ReadableWatchTest, RunsOnItsOwnLoopForEveryByteLeftToRead)
{
    int calls = 0;
    const QThread* ranOn = nullptr;
    const tavrix::ReadableWatch watch(fds[0], [&] {
        ranOn = QThread::currentThread();
        readOne();  // one byte per call: the rest keeps it readable
        ++calls;
    });
    write(3);
    ASSERT_TRUE(runUntil([&] { return calls == 3; })) << calls << " calls";
    EXPECT_EQ(ranOn, QThread::currentThread());
    // Drained: nothing more, until something is written again.
    EXPECT_FALSE(runUntil([&] { return calls > 3; }, 200));
    write(1);
    EXPECT_TRUE(runUntil([&] { return calls == 4; }));
}

TEST_F(ReadableWatchTest, NothingRunsOnceTheWatchIsGoneEvenWhenItWasReadyBefore)
{
    // Two watches of one pipe become ready together; the first callback to
    // run ends the other watch, whose readiness is then often posted already.
    const int copy = ::dup(fds[0]);
    ASSERT_GE(copy, 0);
    int firstCalls = 0, secondCalls = 0, callsAtItsEnd = -1;
    std::unique_ptr<tavrix::ReadableWatch> first, second;
    first = std::make_unique<tavrix::ReadableWatch>(fds[0], [&] {
        ++firstCalls;
        if (second) {
            callsAtItsEnd = secondCalls;
            second.reset();
        }
    });
    second = std::make_unique<tavrix::ReadableWatch>(copy, [&] { ++secondCalls; });
    write(1);
    ASSERT_TRUE(runUntil([&] { return firstCalls > 0; }));
    runUntil([&] { return false; }, 300);
    EXPECT_EQ(secondCalls, callsAtItsEnd) << "ran after its watch was gone";
    first.reset();
    ::close(copy);
}

TEST_F(ReadableWatchTest, ACallbackMayEndItsOwnWatch)
{
    int calls = 0;
    std::unique_ptr<tavrix::ReadableWatch> watch;
    watch = std::make_unique<tavrix::ReadableWatch>(fds[0], [&] {
        ++calls;
        watch.reset();
    });
    write(2);
    ASSERT_TRUE(runUntil([&] { return calls == 1; }));
    EXPECT_FALSE(runUntil([&] { return calls > 1; }, 200));
}

}  // namespace
