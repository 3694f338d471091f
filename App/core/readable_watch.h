#pragma once
// Runs a callback on the creating thread's event loop whenever a descriptor
// has something to read, like a QSocketNotifier, but without putting the
// descriptor into that loop's poll. The UI loop wakes about a thousand times
// a second for the touch poll, and every descriptor in its poll is looked at
// on each of those wake-ups; descriptors that are almost never ready (the
// single-instance socket, the termination signals, the preferences file's
// watch) are waited for on one shared thread instead, which sleeps until one
// of them is ready.
//
// Level-triggered: while the descriptor stays readable after the callback
// returned, the callback runs again. Nothing is watched between a readiness
// and the end of its callback, so the callback reads at its own pace. The
// callback never runs after the watch is destroyed, and once the destructor
// has returned the descriptor may be closed. Should the thread not be had,
// the descriptor is watched on the loop after all.

#include <QObject>
#include <QSocketNotifier>

#include <cstdint>
#include <functional>
#include <memory>

namespace tavrix {

class ReadableWatch {
public:
    ReadableWatch(int descriptor, std::function<void()> onReadable);
    ~ReadableWatch();
    ReadableWatch(const ReadableWatch&) = delete;
    ReadableWatch& operator=(const ReadableWatch&) = delete;

    int descriptor() const { return m_descriptor; }

private:
    void fire();

    int m_descriptor;
    uint64_t m_id = 0;
    std::function<void()> m_onReadable;
    // Lives on the creating thread: readiness is posted to it.
    QObject m_context;
    std::unique_ptr<QSocketNotifier> m_inLoop;
};

}  // namespace tavrix
