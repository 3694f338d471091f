/*
 * Two connected messengers run in one thread here, with messages and replies passing through a
 * queue that deliverAll() or the Qt event loop empties. A test installs a handler on one end,
 * sends from the other, and sees no effect until the queue is run. The cases cover ordering,
 * unanswered and doubly answered messages, handler replacement, and replies that outlive the pair.
 */
#include "engine/local_messenger.h"

#include "warning_capture.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tavrix::engine {
namespace {

ByteBuffer bytes(uint8_t b)
{
    return ByteBuffer{b};
}

// Echoes each message back as its reply and records what it saw.
BinaryMessageHandler recordingEcho(std::vector<int>& seen)
{
    // The handler keeps a reference to the vector, so the vector must live as long as the handler
    // can run. The first byte is read before the buffer is moved into the reply, and at(0) throws
    // for an empty message.
    return [&seen](ByteBuffer message, BinaryReply reply) {
        seen.push_back(message.at(0));
        reply(std::move(message));
    };
}

TEST(LocalMessengerPair, DeliversMessagesAndRepliesInSendOrder)
{
    LocalMessengerPair pair;
    std::vector<int> seen;
    pair.second().setMessageHandler("a", recordingEcho(seen));
    pair.second().setMessageHandler("b", recordingEcho(seen));
    std::vector<int> replies;
    // Even numbers go to "b" and odd ones to "a", so the expected 0 to 9 sequence shows that order
    // holds across channels, not just within one.
    for (uint8_t i = 0; i < 10; ++i)
        pair.first().send(i % 2 ? "a" : "b", bytes(i), [&replies](ByteBuffer r) { replies.push_back(r.at(0)); });

    EXPECT_EQ(pair.pendingCount(), 10u);
    // Replies queued while messages are being delivered are drained by the same call and counted,
    // hence 20 rather than 10.
    EXPECT_EQ(pair.deliverAll(), 20u);  // ten messages, ten replies
    const std::vector<int> expected{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(replies, expected);
}

TEST(LocalMessengerPair, WorksInBothDirections)
{
    LocalMessengerPair pair;
    std::vector<int> seenBySecond, seenByFirst;
    pair.second().setMessageHandler("c", recordingEcho(seenBySecond));
    pair.first().setMessageHandler("c", recordingEcho(seenByFirst));
    pair.first().send("c", bytes(1));
    pair.second().send("c", bytes(2));
    pair.deliverAll();
    EXPECT_EQ(seenBySecond, std::vector<int>{1});
    EXPECT_EQ(seenByFirst, std::vector<int>{2});
}

TEST(LocalMessengerPair, DeliversThroughTheEventLoopWithoutPumping)
{
    LocalMessengerPair pair;
    std::vector<int> seen;
    pair.second().setMessageHandler("c", recordingEcho(seen));
    std::optional<ByteBuffer> reply;
    pair.first().send("c", bytes(7), [&](ByteBuffer r) { reply = std::move(r); });
    EXPECT_FALSE(reply.has_value());
    // qWaitFor processes events while it polls, which is what moves the message and then its
    // reply. Five seconds is only the upper bound.
    EXPECT_TRUE(QTest::qWaitFor([&] { return reply.has_value(); }, 5000));
    EXPECT_EQ(*reply, bytes(7));
    EXPECT_EQ(pair.pendingCount(), 0u);
}

TEST(LocalMessengerPair, MissingHandlerRepliesEmpty)
{
    LocalMessengerPair pair;
    std::optional<ByteBuffer> reply;
    pair.first().send("nobody", bytes(1), [&](ByteBuffer r) { reply = std::move(r); });
    pair.deliverAll();
    // The optional separates "no reply came" from "an empty reply came"; only the second is
    // correct here.
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(reply->empty());
}

TEST(LocalMessengerPair, ReplyDroppedUnansweredArrivesEmptyOnce)
{
    LocalMessengerPair pair;
    // The reply object is destroyed uncalled when the handler returns, and that must still produce
    // one empty answer. The buffer below starts as 99 so that an empty value proves the callback
    // wrote it.
    pair.second().setMessageHandler("c", [](ByteBuffer, BinaryReply) {});
    int replies = 0;
    ByteBuffer last = bytes(99);
    pair.first().send("c", bytes(1), [&](ByteBuffer r) {
        ++replies;
        last = std::move(r);
    });
    pair.deliverAll();
    EXPECT_EQ(replies, 1);
    EXPECT_TRUE(last.empty());
}

TEST(LocalMessengerPair, SecondReplyIsIgnoredWithAWarning)
{
    LocalMessengerPair pair;
    pair.second().setMessageHandler("c", [](ByteBuffer m, BinaryReply reply) {
        // The message is copied, not moved, into the first answer. Only that answer, byte 1,
        // reaches the sender; the later byte 2 produces the single warning.
        reply(m);
        reply(bytes(2));
    });
    std::vector<ByteBuffer> replies;
    test::WarningCapture warnings;
    pair.first().send("c", bytes(1), [&](ByteBuffer r) { replies.push_back(std::move(r)); });
    pair.deliverAll();
    EXPECT_EQ(replies, std::vector<ByteBuffer>{bytes(1)});
    EXPECT_EQ(warnings.warnings().size(), 1u);
}

TEST(LocalMessengerPair, HandlerMayReplaceItselfWhileRunning)
{
    LocalMessengerPair pair;
    std::vector<int> seen;
    // The handler is replaced while it is still on the call stack. Message 1 records 100 + 1 = 101
    // through the old handler, and message 2 records plain 2 through the new one.
    pair.second().setMessageHandler("c", [&](ByteBuffer m, BinaryReply reply) {
        seen.push_back(100 + m.at(0));
        pair.second().setMessageHandler("c", recordingEcho(seen));
        reply({});
    });
    pair.first().send("c", bytes(1));
    pair.first().send("c", bytes(2));
    pair.deliverAll();
    EXPECT_EQ(seen, (std::vector<int>{101, 2}));
}

TEST(LocalMessengerPair, RepliesOutlivingThePairAreDroppedSafely)
{
    // Declared outside the inner scope so that the reply survives the pair. It is then both called
    // and destroyed, and neither may run the sender's callback.
    BinaryReply kept;
    bool replied = false;
    {
        LocalMessengerPair pair;
        pair.second().setMessageHandler("c", [&](ByteBuffer, BinaryReply reply) { kept = std::move(reply); });
        pair.first().send("c", bytes(1), [&](ByteBuffer) { replied = true; });
        pair.deliverAll();
        pair.first().send("c", bytes(2), [&](ByteBuffer) { replied = true; });  // still queued at the end
    }
    kept(bytes(3));
    kept = nullptr;
    EXPECT_FALSE(replied);
}

}  // namespace
}  // namespace tavrix::engine
