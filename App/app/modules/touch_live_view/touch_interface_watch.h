#pragma once
// Under Wayland the compositor has the touchscreen, and the touch service
// never opens the monitor's touch interface. While the live touch view is
// shown it opens that interface itself, only to read: each report goes into
// the view's samples and nowhere else (nothing is recognised, nothing is
// posted; the compositor keeps receiving the same reports through the
// kernel). Closing, or destruction, releases the handle.

#include "App/core/scheduler.h"
#include "App/hid/read_stream.h"
#include "App/touch/touch_sample_ring.h"

#include <functional>
#include <memory>

namespace tavrix {

class UsbDevice;

class TouchInterfaceWatch {
public:
    // `onLost`: the open interface stopped reading (unplugged, read error).
    TouchInterfaceWatch(Scheduler& scheduler, TouchSampleRing& samples, std::function<void()> onLost);
    ~TouchInterfaceWatch();
    TouchInterfaceWatch(const TouchInterfaceWatch&) = delete;
    TouchInterfaceWatch& operator=(const TouchInterfaceWatch&) = delete;

    // Finds, opens and reads the touch interface; false when there is none
    // or it cannot be opened.
    bool open();
    void close();
    bool isOpen() const { return m_device != nullptr; }

private:
    void lost();

    Scheduler& m_scheduler;
    TouchSampleRing& m_samples;
    std::function<void()> m_onLost;
    std::shared_ptr<UsbDevice> m_device;
    ReadSubscription m_reading;
};

}  // namespace tavrix
