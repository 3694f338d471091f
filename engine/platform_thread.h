#pragma once
// The platform thread (its own event loop, where plugins and host channel
// handlers run) and the pair of messengers that connect it to the UI thread.

#include "engine/binary_messenger.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

namespace tavrix::engine {

class PlatformThread {
public:
    PlatformThread();
    ~PlatformThread();  // stops the loop and joins

    void start();
    void stop();
    // Runs fn on the platform thread's loop; an exception it throws is
    // logged and the loop goes on.
    void post(std::function<void()> fn);
    // Runs fn on the platform thread and waits for it (for set-up and tests);
    // fn's exception is rethrown here. Needs a started thread (logic_error
    // otherwise); called on the platform thread itself, runs fn at once.
    void runBlocking(std::function<void()> fn);
    // An object that lives on the platform thread (context for queued calls).
    QObject* context() const;
    QThread* thread() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Two messengers, one per thread: a message sent on one side is handled on
// the other side's loop and its reply is delivered back on the sender's loop.
// Messages are handled in send order. A channel without a handler replies
// empty. Destroy the pair only once the platform thread has stopped.
class ThreadedMessengerPair {
public:
    // uiContext/platformContext: objects living on the two threads' loops.
    ThreadedMessengerPair(QObject* uiContext, QObject* platformContext);
    ~ThreadedMessengerPair();

    BinaryMessenger& uiMessenger();
    BinaryMessenger& platformMessenger();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace tavrix::engine
