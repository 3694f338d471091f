#pragma once
// Input reports of an open HID interface as a polled stream: one read per
// turn on the scheduler, the first at once, then one every poll interval. The
// poll starts when the stream is listened to and stops when the listener
// cancels, the interface is closed (done) or a read fails (done, not error).

#include "App/core/scheduler.h"
#include "App/hid/hid_connection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace tavrix {

struct ReadListener {
    // The block is a view of the stream's one buffer, valid until the next read.
    std::function<void(std::span<const uint8_t> block)> onData;
    std::function<void()> onDone;
    std::function<void(const QString& message)> onError;
};

// Ends the listening when cancelled or destroyed.
class ReadSubscription {
public:
    struct Poll;
    ReadSubscription() = default;
    explicit ReadSubscription(std::shared_ptr<Poll> poll) : m_poll(std::move(poll)) { }
    ReadSubscription(ReadSubscription&&) noexcept = default;
    ReadSubscription& operator=(ReadSubscription&& other) noexcept;
    ReadSubscription(const ReadSubscription&) = delete;
    ReadSubscription& operator=(const ReadSubscription&) = delete;
    ~ReadSubscription() { cancel(); }

    void cancel();
    // True until cancelled or the stream has ended.
    bool isActive() const;

private:
    std::shared_ptr<Poll> m_poll;
};

class ReadStream {
public:
    ReadStream(std::shared_ptr<HidConnection> connection, size_t readSize, int64_t pollIntervalMs, Scheduler& scheduler)
        : m_connection(std::move(connection)),
          m_readSize(readSize),
          m_pollIntervalMs(pollIntervalMs),
          m_scheduler(&scheduler)
    {
    }

    // The first read happens on the scheduler's next turn. A stream on an
    // interface without a handle reports an error on that turn and ends.
    [[nodiscard]] ReadSubscription listen(ReadListener listener) const;

private:
    std::shared_ptr<HidConnection> m_connection;
    size_t m_readSize;
    int64_t m_pollIntervalMs;
    Scheduler* m_scheduler;
};

}  // namespace tavrix
