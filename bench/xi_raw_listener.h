#pragma once
// Stamps XInput2 raw pointer events as a client receives them: a thread of
// its own on a connection of its own reads raw motion and raw button presses
// off the root window and records CLOCK_MONOTONIC as they arrive. Raw events
// reach the root window whatever window is under the pointer and whoever
// grabs it.

#include <QByteArray>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

struct _XDisplay;  // Xlib's Display, kept out of this header with its macros

namespace tavrix::bench {

// CLOCK_MONOTONIC in nanoseconds.
long long monotonicNs();

class XiRawListener {
public:
    enum class Kind { Motion, Press };  // raw motion, raw button press
    struct Event {
        Kind kind;
        int button;  // Press: the button number
        long long receivedNs;
    };

    XiRawListener() = default;
    XiRawListener(const XiRawListener&) = delete;
    XiRawListener& operator=(const XiRawListener&) = delete;
    ~XiRawListener();

    // False (with a line on stderr) without the server or XInput 2.2.
    bool start(const QByteArray& display);

    // Every event so far, oldest first.
    std::vector<Event> events() const;
    // The receipt time of the first event of this kind (button 1 for
    // presses) received at or after `sinceNs`; nullopt after `timeoutMs`.
    std::optional<long long> waitFor(Kind kind, long long sinceNs, int timeoutMs) const;

private:
    void run();

    _XDisplay* m_display = nullptr;
    int m_opcode = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_arrived;
    std::vector<Event> m_events;
};

}  // namespace tavrix::bench
