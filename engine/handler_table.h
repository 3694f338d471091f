#pragma once
// The message handlers of one messenger side, by channel name, and the one
// way a message reaches them. Used only on the side's own thread.

#include "engine/binary_messenger.h"

#include <map>
#include <string>

namespace tavrix::engine {

class HandlerTable {
public:
    // An empty handler removes the channel's handler.
    void set(const std::string& channel, BinaryMessageHandler handler);
    // Hands the message to the channel's handler, or replies empty when the
    // channel has none. A handler that throws is logged; its reply, left
    // unanswered, goes back empty.
    void dispatch(const std::string& channel, ByteBuffer message, BinaryReply reply) const;

private:
    std::map<std::string, BinaryMessageHandler> m_handlers;
};

}  // namespace tavrix::engine
