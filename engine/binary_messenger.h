#pragma once
// Carries encoded messages by channel name. Each side of a channel has its own
// messenger; handlers run on the receiving side's thread and replies come back
// on the sending side's thread.

#include "engine/standard_codec.h"

#include <functional>
#include <string>

namespace tavrix::engine {

// Reply bytes; an empty buffer means "not implemented" (or no handler).
using BinaryReply = std::function<void(ByteBuffer reply)>;
using BinaryMessageHandler = std::function<void(ByteBuffer message, BinaryReply reply)>;

class BinaryMessenger {
public:
    virtual ~BinaryMessenger() = default;
    // onReply may be empty for calls whose reply nobody waits for.
    virtual void send(const std::string& channel, ByteBuffer message, BinaryReply onReply = {}) = 0;
    // An empty handler removes the current one.
    virtual void setMessageHandler(const std::string& channel, BinaryMessageHandler handler) = 0;
};

}  // namespace tavrix::engine
