#pragma once
// A reply that reaches its sender exactly once: a second answer is ignored
// with a warning, and a reply dropped unanswered (every copy destroyed)
// still reaches the sender as an empty "not implemented" reply, so a caller
// never waits forever on a handler that forgot to answer.

#include "engine/binary_messenger.h"

namespace tavrix::engine {

BinaryReply replyOnce(BinaryReply deliver);

}  // namespace tavrix::engine
