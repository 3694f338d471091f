#pragma once
// The platform thread (its own event loop, where plugins and host channel
// handlers run) and the pair of messengers that connect it to the UI thread.

#include "engine/binary_messenger.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>
#include <mutex>

namespace tavrix::engine {

class PlatformThread {
    struct Impl;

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

    // Made around the delivery of each event: on the platform thread it
    // holds the thread's work lock (once, however deeply deliveries nest),
    // on any other thread it does nothing. The application does this in its
    // notify(), which every event of every thread goes through; an
    // application that does not never lets claimIdle succeed.
    class EventScope {
    public:
        EventScope();
        ~EventScope();
        EventScope(const EventScope&) = delete;
        EventScope& operator=(const EventScope&) = delete;

    private:
        Impl* m_platform;
    };

    // While an engaged claim lives, the platform thread starts no event: the
    // claimer may touch what only the platform thread's work touches. Never
    // blocks: engaged only when the thread runs, its application makes an
    // EventScope around each event, it is delivering none at this moment and
    // the claimer is another thread.
    class IdleClaim {
    public:
        explicit operator bool() const { return m_lock.owns_lock(); }

    private:
        friend class PlatformThread;
        std::unique_lock<std::mutex> m_lock;
    };
    IdleClaim claimIdle();

private:
    std::unique_ptr<Impl> d;
};

// Two messengers, one per thread: a message sent on one side is handled on
// the other side's loop and its reply is delivered back on the sender's loop,
// always later than send() returns. Messages are handled in send order. A
// channel without a handler replies empty. Destroy the pair only once the
// platform thread has stopped.
//
// Built on a PlatformThread, a message from the UI side that the platform
// handler's caller-thread filter accepts is handled on the sending thread, at
// once, when that costs no order: nothing the UI side sent before it is
// still queued or running and the platform thread is idle (claimIdle), held
// so until the handler returns. That saves the platform thread's wake-up.
class ThreadedMessengerPair {
public:
    // uiContext/platformContext: objects living on the two threads' loops.
    ThreadedMessengerPair(QObject* uiContext, QObject* platformContext);
    ThreadedMessengerPair(QObject* uiContext, PlatformThread& platform);
    ~ThreadedMessengerPair();

    BinaryMessenger& uiMessenger();
    BinaryMessenger& platformMessenger();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace tavrix::engine
