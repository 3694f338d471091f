#include "tests/system_display/controller_rig.h"

#include "App/relay_client/input_relay.h"
#include "App/utils/sp.h"

#include <gtest/gtest.h>

namespace tavrix::test {

ControllerRig::ControllerRig()
{
    EXPECT_TRUE(dir.isValid());
    Sp::setStoreFile(dir.filePath("preferences.json"));
    m_previousConsole = Console::setSink([this](const QString& line) { console.push_back(line); });
    m_notifications = QObject::connect(&NotificationService::instance(), &NotificationService::shown,
                                       [this](const UserNotification& n) { notifications.push_back(n); });
    InputRelay::attach(&pair.first());
    plugin.displays = {displayMap(1, 0, 0, 1440, 900, true, 1552, 41013), touchDisplayMap(2, 1440, 0, 1920, 1200)};
    plugin.answerValue("getAvailableResolutions",
                       engine::EncodableList{modeMap(1920, 1200, 60), modeMap(1920, 1080, 60), modeMap(1920, 1080, 30),
                                             modeMap(1280, 800, 60)});
    plugin.answerValue("getDisplayResolution", modeMap(1920, 1200, 59.94));
    plugin.answerValue("getDisplayNativeResolution", engine::EncodableMap{{"width", 1920.0}, {"height", 1200.0}});
    plugin.answerValue("isRetinaDisplay", false);
    plugin.answerValue("getDisplayColorProfile", engine::EncodableMap{{"name", "sRGB IEC61966-2.1"}});
    plugin.answerValue("getAvailableColorSpaces", engine::EncodableList{engine::EncodableMap{{"name", "sRGB"}}});
    plugin.answerValue("getMainDisplayId", int64_t(1));
    // The setters answer false by default, so a test that wants a change to succeed must script
    // another answer first.
    for (const char* method : {"setDisplayResolutionAppleScript", "setDisplayResolutionSystemLevel",
                               "setDisplayResolutionOptimized", "setDisplayResolution", "setDisplayColorSpace"})
        plugin.answerValue(method, false);
}

ControllerRig::~ControllerRig()
{
    if (controller)
        controller->onClose();
    controller.reset();
    // Calls queued by onClose are delivered while the messenger is still attached and the
    // recorders still listen.
    settle();
    InputRelay::attach(nullptr);
    QObject::disconnect(m_notifications);
    Console::setSink(std::move(m_previousConsole));
}

SystemDisplayController& ControllerRig::start()
{
    controller = std::make_unique<SystemDisplayController>(registry, clock, ffi, &home);
    controller->onInit();
    settle();
    return *controller;
}

void ControllerRig::settle()
{
    do {
        // A delivery can schedule a timer that is due at once, and a timer can send a call, so the
        // two alternate until a round delivers nothing.
        clock.runDue();
    } while (pair.deliverAll() > 0);
}

void ControllerRig::step(int64_t ms)
{
    const int64_t end = clock.nowMs() + ms;
    settle();
    while (clock.nowMs() < end) {
        // One millisecond at a time, so a reply is handled at its own moment: a timer at 5 ms
        // whose reply starts a 10 ms timer sees that one fire at 15 ms, not after the whole step.
        clock.advance(1);
        settle();
    }
}

bool ControllerRig::printed(const QString& fragment) const
{
    return std::any_of(console.begin(), console.end(), [&](const QString& l) { return l.contains(fragment); });
}

std::vector<std::string> ControllerRig::methods() const
{
    std::vector<std::string> names;
    // Copies the names in the order the plugin recorded the calls, so tests can check sequence as
    // well as presence.
    for (const auto& call : plugin.calls)
        names.push_back(call.method);
    return names;
}

engine::EncodableMap modeMap(double width, double height, double refreshRate)
{
    return engine::EncodableMap{{"width", width}, {"height", height}, {"refreshRate", refreshRate}};
}

}  // namespace tavrix::test
