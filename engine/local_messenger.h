#pragma once
// Two connected messengers on one thread, for tests and tools that want the
// real codec and channels between a client and a plugin without a second
// thread. Every delivery (a message to its handler, a reply to its sender)
// goes through one queue in send order. Each queued delivery is also posted
// to the event loop of the thread that created the pair; deliverAll() runs
// the queue synchronously instead, so virtual-time tests can pump it without
// an event loop.

#include "engine/binary_messenger.h"

#include <memory>

namespace tavrix::engine {

class LocalMessengerPair {
public:
    LocalMessengerPair();
    ~LocalMessengerPair();
    LocalMessengerPair(const LocalMessengerPair&) = delete;
    LocalMessengerPair& operator=(const LocalMessengerPair&) = delete;

    // The two ends: what one sends, the other's handlers receive.
    BinaryMessenger& first();
    BinaryMessenger& second();

    // Runs queued deliveries, including those they queue, until none is left.
    // Returns how many ran.
    size_t deliverAll();
    size_t pendingCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace tavrix::engine
