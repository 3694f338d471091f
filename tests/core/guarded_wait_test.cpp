// untilClosed: a wait resumes while its owner lives and ends the coroutine
// once the owner has closed; startDetached drops that end silently.

#include "App/core/console.h"
#include "App/core/detached_call.h"
#include "App/core/guarded_wait.h"
#include "tests/support/virtual_scheduler.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tavrix;

namespace {

QCoro::Task<int> answerAfter(Scheduler& clock, int64_t ms, int value)
{
    co_await clock.delay(ms);
    co_return value;
}

QCoro::Task<int> failAfter(Scheduler& clock, int64_t ms)
{
    co_await clock.delay(ms);
    throw std::runtime_error("the device went away");
}

// An owner's coroutine as controllers write them: one guarded wait, a catch
// for errors, and what it does afterwards recorded.
struct Owner {
    LifeToken life;
    std::vector<std::string> did;

    QCoro::Task<void> read(QCoro::Task<int> value)
    {
        try {
            const int got = co_await untilClosed(life, std::move(value));
            did.push_back("got " + std::to_string(got));
        } catch (const std::exception& e) {
            did.push_back(std::string("error: ") + e.what());
        }
    }
    // Waits for another owner's work.
    QCoro::Task<void> readFrom(Owner& other, QCoro::Task<int> value)
    {
        try {
            co_await untilClosed(life, other.read(std::move(value)));
            did.push_back("other read");
        } catch (const std::exception& e) {
            did.push_back(std::string("error: ") + e.what());
        }
    }
};

struct GuardedWaitTest : ::testing::Test {
    GuardedWaitTest()
    {
        previous = Console::setSink([this](const QString& line) { console.push_back(line); });
    }
    ~GuardedWaitTest() override { Console::setSink(std::move(previous)); }

    VirtualScheduler clock;
    std::vector<QString> console;
    Console::Sink previous;
};

TEST_F(GuardedWaitTest, ResumesWithTheResultOrTheErrorWhileTheOwnerLives)
{
    Owner owner;
    startDetached(owner.read(answerAfter(clock, 10, 7)), QStringLiteral("failed: "));
    startDetached(owner.read(failAfter(clock, 20)), QStringLiteral("failed: "));
    clock.advance(20);
    EXPECT_EQ(owner.did, (std::vector<std::string>{"got 7", "error: the device went away"}));
    EXPECT_TRUE(console.empty());
}

TEST_F(GuardedWaitTest, EndsTheCoroutineWhenTheOwnerClosedDuringTheWait)
{
    // Closed while waiting for a value, and while waiting for an error: the
    // error handler is no exit either.
    for (const bool failing : {false, true}) {
        Owner owner;
        startDetached(owner.read(failing ? failAfter(clock, 10) : answerAfter(clock, 10, 7)),
                      QStringLiteral("failed: "));
        owner.life.end();
        clock.advance(10);
        EXPECT_TRUE(owner.did.empty()) << failing;
    }
    EXPECT_TRUE(console.empty()) << "the end of a closed owner's work is no failure";
}

TEST_F(GuardedWaitTest, ChecksOnResumptionEvenWhenTheAwaitedWorkIsDoneAlready)
{
    Owner owner;
    QCoro::Task<int> done = answerAfter(clock, 0, 1);
    clock.advance(0);
    owner.life.end();
    startDetached(owner.read(std::move(done)), QStringLiteral("failed: "));
    EXPECT_TRUE(owner.did.empty());
}

TEST_F(GuardedWaitTest, AnotherOwnersClosingIsAnErrorForALivingOwner)
{
    Owner page, service;
    startDetached(page.readFrom(service, answerAfter(clock, 10, 7)), QStringLiteral("failed: "));
    service.life.end();
    clock.advance(10);
    EXPECT_TRUE(service.did.empty());
    EXPECT_EQ(page.did, std::vector<std::string>{"error: the awaited work's owner has closed"});
}

TEST_F(GuardedWaitTest, GuardsEveryKindOfAwaitable)
{
    LifeToken life;
    std::optional<bool> resumed;
    const auto pause = [](Scheduler* clock, LifeToken* owner, std::optional<bool>* out) -> QCoro::Task<void> {
        try {
            co_await untilClosed(*owner, clock->delay(5));
            *out = true;
        } catch (const OwnerClosed&) {
            *out = false;
        }
    };
    startDetached(pause(&clock, &life, &resumed), QStringLiteral("failed: "));
    clock.advance(5);
    EXPECT_EQ(resumed, true) << "a delay while the owner lives";

    resumed.reset();
    startDetached(pause(&clock, &life, &resumed), QStringLiteral("failed: "));
    life.end();
    clock.advance(5);
    EXPECT_EQ(resumed, false) << "a delay outlived by its owner";
}

}  // namespace
