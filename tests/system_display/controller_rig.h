#pragma once
// The system display controller and the home controller under test: virtual
// time, the fake plugin at the other end of the real channel, preferences in
// a temporary file, console lines and notifications recorded. The display
// tool is absent, so the tool's step of a change fails at once.

#include "App/app/services/system_display_controller.h"
#include "App/core/console.h"
#include "App/core/controller_registry.h"
#include "App/core/scheduler.h"
#include "App/display_tool/ffi_api.h"
#include "App/home_controller.h"
#include "App/utils/notification_service.h"
#include "engine/local_messenger.h"
#include "tests/touch/fake_plugin.h"
#include "tests/support/virtual_scheduler.h"

#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace tavrix::test {

class ControllerRig {
public:
    ControllerRig();
    ~ControllerRig();

    // Creates the system display controller and runs its onInit.
    SystemDisplayController& start();
    // Runs everything due now: timers, channel deliveries, their replies.
    void settle();
    void step(int64_t ms);

    bool printed(const QString& fragment) const;
    size_t callCount(const std::string& method) const { return plugin.named(method).size(); }
    std::vector<std::string> methods() const;  // every plugin call in order

    QTemporaryDir dir;
    VirtualScheduler clock;
    engine::LocalMessengerPair pair;
    FakePlugin plugin{pair.second()};
    ControllerRegistry registry;
    display_tool::DisplayServices services{QStringLiteral("/nonexistent/libtavrix_display_services.so"),
                                           QStringLiteral("/nonexistent/libtavrix_display_services.so")};
    FfiApi ffi{clock, services, QStringLiteral("/nonexistent/TAVRIX.app/Contents/MacOS/TAVRIX")};
    HomeController home{registry, clock, ffi};
    std::unique_ptr<SystemDisplayController> controller;
    std::vector<QString> console;
    std::vector<UserNotification> notifications;

private:
    Console::Sink m_previousConsole;
    QMetaObject::Connection m_notifications;
};

// A plugin mode map.
engine::EncodableMap modeMap(double width, double height, double refreshRate);

}  // namespace tavrix::test
