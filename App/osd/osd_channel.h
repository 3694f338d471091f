#pragma once
// The monitor's OSD interface as the controller holds it: the record that was
// found, whether it opened, and the subscription to its input reports.

#include "App/core/scheduler.h"
#include "App/hid/hid_platform.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace tavrix {

class OsdChannel {
public:
    using ReportHandler = std::function<void(std::span<const uint8_t> report)>;
    // The interface's stream ended (monitor unplugged or switched off).
    using LostHandler = std::function<void()>;

    explicit OsdChannel(Scheduler& scheduler) : m_scheduler(scheduler) { }
    ~OsdChannel();
    OsdChannel(const OsdChannel&) = delete;
    OsdChannel& operator=(const OsdChannel&) = delete;

    // The first enumerated interface that carries the OSD protocol, or null.
    static std::shared_ptr<UsbDevice> findOsdDevice();

    // Finds and opens the interface and listens to it (also when the open
    // failed: the stream then reports its error once). True when it opened.
    // When the stream of an opened interface ends, the interface is closed
    // (the record stays, so sends take the "not opened" path) and onLost runs.
    bool connect(ReportHandler onReport, LostHandler onLost = {});
    // Sends one output report when a record is held; none when nothing was sent
    // for lack of a record.
    std::optional<HidWriteResult> send(std::span<const uint8_t> report);
    // Stops listening, closes the interface and forgets the record.
    void close();

    bool hasDevice() const { return m_device != nullptr; }
    bool isInitialized() const { return m_initialized; }

private:
    void startListening(ReportHandler onReport, LostHandler onLost);
    void streamEnded(const LostHandler& onLost);

    Scheduler& m_scheduler;
    std::shared_ptr<UsbDevice> m_device;
    bool m_initialized = false;
    ReadSubscription m_subscription;
};

}  // namespace tavrix
