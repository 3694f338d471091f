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
// Picks the messages that never pause, wait or block (see setMessageHandlerWithCallerThreadFilter).
using CallerThreadFilter = std::function<bool(const ByteBuffer& message)>;

class BinaryMessenger {
public:
    virtual ~BinaryMessenger() = default;
    // onReply may be empty for calls whose reply nobody waits for.
    virtual void send(const std::string& channel, ByteBuffer message, BinaryReply onReply = {}) = 0;
    // An empty handler removes the current one.
    virtual void setMessageHandler(const std::string& channel, BinaryMessageHandler handler) = 0;
    // As setMessageHandler; a message `mayRunOnCaller` accepts may also be
    // handled on the sender's thread, at once, where this side's own thread
    // is idle and nothing sent before it is still waiting (a messenger whose
    // two sides live on two threads). The handler must then touch nothing
    // that needs its own thread. By default the filter is not used.
    virtual void setMessageHandlerWithCallerThreadFilter(const std::string& channel, BinaryMessageHandler handler,
                                                         CallerThreadFilter mayRunOnCaller)
    {
        (void)mayRunOnCaller;
        setMessageHandler(channel, std::move(handler));
    }
};

}  // namespace tavrix::engine
