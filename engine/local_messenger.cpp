#include "engine/local_messenger.h"

#include "engine/handler_table.h"
#include "engine/reply_once.h"

#include <QObject>

#include <deque>

namespace tavrix::engine {

namespace {

// Deliveries in order. Each queued delivery is also posted to the event loop
// of the creating thread, one event per delivery, each running the oldest
// one still queued (or nothing, when deliverAll() got there first).
class DeliveryQueue {
public:
    void enqueue(std::function<void()> delivery)
    {
        m_queue.push_back(std::move(delivery));
        QMetaObject::invokeMethod(
            &m_loopContext, [this] { deliverOne(); }, Qt::QueuedConnection);
    }

    bool deliverOne()
    {
        if (m_queue.empty())
            return false;
        std::function<void()> delivery = std::move(m_queue.front());
        m_queue.pop_front();
        delivery();
        return true;
    }

    size_t size() const { return m_queue.size(); }

private:
    std::deque<std::function<void()>> m_queue;
    QObject m_loopContext;  // events posted for deliveries die with it
};

class LocalMessenger : public BinaryMessenger {
public:
    explicit LocalMessenger(std::weak_ptr<DeliveryQueue> queue) : m_queue(std::move(queue)) { }

    void connect(LocalMessenger* peer) { m_peer = peer; }

    void send(const std::string& channel, ByteBuffer message, BinaryReply onReply) override
    {
        auto queue = m_queue.lock();
        if (!queue)
            return;
        std::weak_ptr<DeliveryQueue> weakQueue = m_queue;
        BinaryReply reply = replyToSender(
            [weakQueue](std::function<void()> work) {
                if (auto queue = weakQueue.lock())
                    queue->enqueue(std::move(work));
            },
            std::move(onReply));
        LocalMessenger* peer = m_peer;
        queue->enqueue([peer, channel, message = std::move(message), reply = std::move(reply)]() mutable {
            peer->m_handlers.dispatch(channel, std::move(message), std::move(reply));
        });
    }

    void setMessageHandler(const std::string& channel, BinaryMessageHandler handler) override
    {
        m_handlers.set(channel, std::move(handler));
    }

private:
    std::weak_ptr<DeliveryQueue> m_queue;
    LocalMessenger* m_peer = nullptr;
    HandlerTable m_handlers;
};

}  // namespace

struct LocalMessengerPair::Impl {
    // Replies still held by handlers when the pair goes find the queue gone
    // and are dropped; the queue is destroyed last.
    std::shared_ptr<DeliveryQueue> queue = std::make_shared<DeliveryQueue>();
    LocalMessenger first{queue};
    LocalMessenger second{queue};
};

LocalMessengerPair::LocalMessengerPair() : d(std::make_unique<Impl>())
{
    d->first.connect(&d->second);
    d->second.connect(&d->first);
}

LocalMessengerPair::~LocalMessengerPair()
{
    d->queue.reset();
}

BinaryMessenger& LocalMessengerPair::first()
{
    return d->first;
}

BinaryMessenger& LocalMessengerPair::second()
{
    return d->second;
}

size_t LocalMessengerPair::deliverAll()
{
    size_t delivered = 0;
    while (d->queue->deliverOne())
        ++delivered;
    return delivered;
}

size_t LocalMessengerPair::pendingCount() const
{
    return d->queue->size();
}

}  // namespace tavrix::engine
