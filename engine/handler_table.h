#pragma once
// The message handlers of one messenger side, by channel name, and the one
// way a message reaches them. Used only on the side's own thread.

#include "engine/binary_messenger.h"

#include <map>
#include <string>

namespace tavrix::engine {

class HandlerTable {
public:
    // An empty handler removes the channel's handler (and its filter).
    void set(const std::string& channel, BinaryMessageHandler handler, CallerThreadFilter mayRunOnCaller = {});
    // Whether the channel's filter lets this message run on its sender's thread.
    bool mayRunOnCaller(const std::string& channel, const ByteBuffer& message) const;
    // Hands the message to the channel's handler, or replies empty when the
    // channel has none. A handler that throws is logged; its reply, left
    // unanswered, goes back empty.
    void dispatch(const std::string& channel, ByteBuffer message, BinaryReply reply) const;

private:
    struct Entry {
        BinaryMessageHandler handler;
        CallerThreadFilter mayRunOnCaller;
    };
    std::map<std::string, Entry> m_handlers;
};

}  // namespace tavrix::engine
