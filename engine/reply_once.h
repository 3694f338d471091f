#pragma once
// A reply that reaches its sender exactly once: a second answer is ignored
// with a warning, and a reply dropped unanswered (every copy destroyed)
// still reaches the sender as an empty "not implemented" reply, so a caller
// never waits forever on a handler that forgot to answer.

#include "engine/binary_messenger.h"

#include <functional>

namespace tavrix::engine {

BinaryReply replyOnce(BinaryReply deliver);

// Runs work on the sender's side of a messenger; does nothing once that side is gone.
using PostToSender = std::function<void(std::function<void()>)>;

// The reply handed to a message handler: answered once (as replyOnce), it
// travels back through `post`, so the sender's callback runs on the sender's
// side and never after that side has gone.
BinaryReply replyToSender(PostToSender post, BinaryReply onReply);

}  // namespace tavrix::engine
