#include "engine/reply_once.h"

#include <QtGlobal>

#include <memory>

namespace tavrix::engine {

namespace {

struct OnceState {
    BinaryReply deliver;
    bool answered = false;

    ~OnceState()
    {
        if (answered || !deliver)
            return;
        try {
            deliver(ByteBuffer());
        } catch (const std::exception& e) {
            qWarning("Dropping the reply of an unanswered message failed: %s", e.what());
        }
    }
};

}  // namespace

BinaryReply replyOnce(BinaryReply deliver)
{
    auto state = std::make_shared<OnceState>();
    state->deliver = std::move(deliver);
    return [state](ByteBuffer reply) {
        if (state->answered) {
            qWarning("A message was answered more than once; the extra reply is ignored");
            return;
        }
        state->answered = true;
        if (state->deliver)
            state->deliver(std::move(reply));
    };
}

BinaryReply replyToSender(PostToSender post, BinaryReply onReply)
{
    return replyOnce([post = std::move(post), onReply = std::move(onReply)](ByteBuffer bytes) mutable {
        if (!onReply)
            return;
        post([onReply = std::move(onReply), bytes = std::move(bytes)] { onReply(bytes); });
    });
}

}  // namespace tavrix::engine
