#pragma once
// The touch service under test: virtual time, the fake hidapi, and the fake
// plugin on the other end of the real channel (codec and method channel
// between them through a same-thread messenger pair).

#include "App/app/services/hid_touch_controller.h"
#include "App/core/console.h"
#include "App/core/scheduler.h"
#include "engine/local_messenger.h"
#include "tests/support/fake_hidapi.h"
#include "tests/touch/fake_plugin.h"
#include "tests/support/virtual_scheduler.h"

#include <QString>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tavrix::test {

// An 84-byte touch report built slot by slot.
struct Report {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(84, 0);

    Report& slot(int index, int x, int y, uint8_t flag = 1, uint8_t marker = 0x30);
    // Contacts in slots 0, 1, 2, ...
    static Report touches(std::initializer_list<std::pair<int, int>> points);
    static Report none() { return Report{}; }
};

struct Toast {
    QString key;
    int durationMs;
    int64_t at;
};

class TouchRig {
public:
    static constexpr const char* kTouchPath = "/dev/hidraw-touch";
    static constexpr const char* kOsdPath = "/dev/hidraw-osd";

    TouchRig();
    ~TouchRig();

    void addOsdInterface();
    void addTouchInterface();
    // Removes the monitor: enumeration no longer lists it and reads fail.
    void unplug();
    void replug();

    // Creates the service and runs its onInit; `compositorHandlesTouch`: as
    // under Wayland, where the compositor delivers touch itself.
    void start(bool compositorHandlesTouch = false);
    // The monitor's touch interface, the service started on it; true when it
    // connected (the usual start of a gesture test).
    bool startConnected();
    // Runs everything due now: timers, channel deliveries, their replies.
    void settle();
    // Moves virtual time forward a millisecond at a time, settling each step.
    void stepTo(int64_t t);
    void step(int64_t ms) { stepTo(clock.nowMs() + ms); }
    // Makes the report the one the poll reads at time t.
    void at(int64_t t, const Report& report);
    // Delivers a block straight to the listener, as the stream would.
    void deliver(const std::vector<uint8_t>& block);

    bool printed(const QString& fragment) const;
    int countPrinted(const QString& fragment) const;

    VirtualScheduler clock;
    engine::LocalMessengerPair pair;
    FakeHid hid;
    FakePlugin plugin{pair.second()};
    std::unique_ptr<HidTouchController> controller;
    std::vector<QString> console;
    std::vector<Toast> toasts;

private:
    Console::Sink m_previousConsole;
    FakeInterface m_touch;
    FakeInterface m_osd;
};

}  // namespace tavrix::test
