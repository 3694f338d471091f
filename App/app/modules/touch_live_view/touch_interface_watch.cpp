#include "App/app/modules/touch_live_view/touch_interface_watch.h"

#include "App/app/services/hid_touch_controller.h"
#include "App/hid/usb_device.h"
#include "App/touch/touch_report_decoder.h"

#include <exception>

namespace tavrix {

TouchInterfaceWatch::TouchInterfaceWatch(Scheduler& scheduler, TouchSampleRing& samples, std::function<void()> onLost)
    : m_scheduler(scheduler), m_samples(samples), m_onLost(std::move(onLost))
{
}

TouchInterfaceWatch::~TouchInterfaceWatch()
{
    close();
}

bool TouchInterfaceWatch::open()
{
    close();
    try {
        std::shared_ptr<UsbDevice> device = HidTouchController::findTouchInterface();
        // Never the OSD interface in its place: it shares the ids.
        if (!device || !device->open(IdFallback::onlyThisInterface))
            return false;
        m_device = std::move(device);
        m_reading = m_device->read(HidTouchController::kReadSize, HidTouchController::kPollIntervalMs, m_scheduler)
                        .listen(ReadListener{
                            [this](std::span<const uint8_t> block) {
                                if (const auto contacts = TouchReport::decode(block))
                                    m_samples.addReport(m_scheduler.nowMs(), *contacts);
                            },
                            [this] { lost(); },
                            [this](const QString&) { lost(); },
                        });
        return true;
    } catch (const std::exception&) {
        close();
        return false;
    }
}

void TouchInterfaceWatch::close()
{
    m_reading.cancel();
    if (m_device) {
        m_device->close();
        m_device.reset();
    }
}

void TouchInterfaceWatch::lost()
{
    close();
    if (m_onLost)
        m_onLost();
}

}  // namespace tavrix
