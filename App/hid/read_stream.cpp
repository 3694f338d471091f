#include "App/hid/read_stream.h"

#include <algorithm>
#include <vector>

namespace tavrix {

struct ReadSubscription::Poll : std::enable_shared_from_this<Poll> {
    std::shared_ptr<HidConnection> connection;
    size_t readSize = 0;
    int64_t intervalMs = 0;
    Scheduler* scheduler = nullptr;
    ReadListener listener;
    std::vector<uint8_t> buffer;
    Timer timer;
    bool started = false;
    bool polling = false;  // the periodic timer runs
    bool finished = false;

    std::function<void()> turnWhileAlive()
    {
        return [weak = weak_from_this()] {
            if (auto self = weak.lock())
                self->turn();
        };
    }

    // The first turn on the scheduler's next turn, then one timer for all
    // the others: a 1 ms poll that started a timer per read paid for
    // registering and removing one a thousand times a second.
    void start() { timer = Timer(*scheduler, scheduler->singleShot(0, turnWhileAlive())); }
    void keepPolling()
    {
        if (!polling) {
            polling = true;
            timer = Timer(*scheduler, scheduler->periodic(intervalMs, turnWhileAlive()));
        }
    }

    void finish()
    {
        finished = true;
        timer.cancel();
        std::vector<uint8_t>().swap(buffer);
    }

    void endWithDone()
    {
        finish();
        if (listener.onDone)
            listener.onDone();
    }

    void turn()
    {
        if (finished)
            return;
        auto keepAlive = shared_from_this();  // a callback may drop the subscription
        if (!started) {
            started = true;
            if (!connection->handle) {
                finish();
                if (listener.onError)
                    listener.onError(QStringLiteral("HID设备未打开"));
                return;
            }
            buffer.assign(readSize, 0);
        }
        if (!connection->isOpen || !connection->handle) {
            endWithDone();
            return;
        }
        const int n = connection->api->read(connection->handle, buffer.data(), readSize);
        if (n < 0) {
            endWithDone();
            return;
        }
        if (n > 0) {
            const size_t length = std::min(static_cast<size_t>(n), readSize);
            if (listener.onData)
                listener.onData(std::span<const uint8_t>(buffer.data(), length));
            if (finished)
                return;
        }
        keepPolling();
    }
};

ReadSubscription& ReadSubscription::operator=(ReadSubscription&& other) noexcept
{
    if (this != &other) {
        cancel();
        m_poll = std::move(other.m_poll);
    }
    return *this;
}

void ReadSubscription::cancel()
{
    if (m_poll)
        m_poll->finish();
    m_poll.reset();
}

bool ReadSubscription::isActive() const
{
    return m_poll && !m_poll->finished;
}

ReadSubscription ReadStream::listen(ReadListener listener) const
{
    auto poll = std::make_shared<ReadSubscription::Poll>();
    poll->connection = m_connection;
    poll->readSize = m_readSize;
    poll->intervalMs = m_pollIntervalMs;
    poll->scheduler = m_scheduler;
    poll->listener = std::move(listener);
    poll->start();
    return ReadSubscription(std::move(poll));
}

}  // namespace tavrix
