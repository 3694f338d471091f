// Every wait of a controller, left pending while the controller is closed
// through the registry: once the wait completes, nothing after it runs — no
// console or log line, no plugin call, no HID report, no call on a fake, no
// signal. Each case runs twice: with the controller closed but not yet
// released (its signals are spied), and closed and deleted (the sanitizer
// build sees any touch of the freed controller).

#include "App/app/modules/feedback/feed_back_controller.h"
#include "App/app/modules/settings/settings_controller.h"
#include "App/app/services/display_settings_controller.h"
#include "App/app/services/hid_touch_controller.h"
#include "App/app/services/system_display_controller.h"
#include "App/core/controller_registry.h"
#include "App/core/detached_call.h"
#include "App/display_tool/ffi_api.h"
#include "App/home_controller.h"
#include "App/update/auto_updater.h"
#include "App/utils/device_utils.h"
#include "App/utils/launch_at_startup.h"
#include "App/utils/log.h"
#include "App/utils/notification_service.h"
#include "App/utils/sp.h"
#include "engine/local_messenger.h"
#include "engine/method_channel.h"
#include "tests/touch/touch_rig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>

using namespace tavrix;
using namespace tavrix::test;

namespace {

constexpr int64_t kFakeWaitMs = 1000;

// An update framework whose check takes a while and then fails.
class SlowUpdater : public update::AutoUpdater {
public:
    explicit SlowUpdater(Scheduler& clock) : m_clock(clock) { }
    QCoro::Task<void> checkForUpdates(bool) override
    {
        ++checks;
        co_await m_clock.delay(kFakeWaitMs);
        throw update::UpdateError("the feed is unreachable");
    }
    QCoro::Task<void> installUpdate() override
    {
        ++installs;
        co_return;
    }
    int checks = 0;
    int installs = 0;

private:
    Scheduler& m_clock;
};

// The host side of "launch_at_startup": answers at once, or holds the
// answers while `holding` is set.
struct LoginItemHost {
    explicit LoginItemHost(engine::BinaryMessenger& messenger) : channel(messenger, LaunchAtStartup::kChannelName)
    {
        channel.setMethodCallHandler([this](const engine::MethodCall& call, engine::MethodResponder responder) {
            ++calls;
            if (holding) {
                held.push_back(std::move(responder));
                return;
            }
            answer(call.method, responder);
        });
    }
    static void answer(const std::string& method, engine::MethodResponder& responder)
    {
        if (method == "launchAtStartupIsEnabled")
            responder.success(false);
        else
            responder.success();
    }
    void release()
    {
        holding = false;
        for (auto& responder : held)
            responder.success(true);
        held.clear();
    }
    engine::MethodChannel channel;
    bool holding = false;
    std::deque<engine::MethodResponder> held;
    int calls = 0;
};

QCoro::Task<bool> sendAfterAWhile(Scheduler* clock, int* sends)
{
    ++*sends;
    co_await clock->delay(kFakeWaitMs);
    co_return false;  // the server refused it
}

// Every controller the program has, registered as at start-up (the home
// controller registers the touch service, the OSD settings and the system
// display settings), with a monitor whose touch and OSD interfaces are there.
struct World {
    World()
    {
        EXPECT_TRUE(dir.isValid());
        Sp::setStoreFile(dir.filePath("preferences.json"));
        QDir().mkpath(dir.filePath("log"));
        Log::initFileLog(dir.filePath("log"));
        // The answers of a monitor with a few modes and one colour space.
        const auto mode = [](double width, double height, double rate) {
            return engine::EncodableMap{{"width", width}, {"height", height}, {"refreshRate", rate}};
        };
        rig.plugin.answerValue("getAvailableResolutions",
                               engine::EncodableList{mode(1920, 1200, 60), mode(1920, 1080, 60), mode(1280, 800, 60)});
        rig.plugin.answerValue("getDisplayResolution", mode(1920, 1200, 60));
        rig.plugin.answerValue("getDisplayNativeResolution", mode(1920, 1200, 60));
        rig.plugin.answerValue("isRetinaDisplay", false);
        rig.plugin.answerValue("getMainDisplayId", int64_t(1));
        for (const char* method : {"setDisplayResolutionAppleScript", "setDisplayResolutionSystemLevel",
                                   "setDisplayResolutionOptimized", "setDisplayResolution"})
            rig.plugin.answerValue(method, false);
        DeviceUtils::setConnectivitySource([] { return ConnectionKinds{ConnectionKind::ethernet}; });
        notifications = QObject::connect(&NotificationService::instance(), &NotificationService::shown,
                                         [this](const UserNotification&) { ++shown; });
        rig.addTouchInterface();
        rig.addOsdInterface();
        registry.put(std::make_unique<SettingsController>(rig.clock, &updater, launchAtStartup));
        registry.put(std::make_unique<FeedBackController>(
            [this](api::FeedBackReq) { return sendAfterAWhile(&rig.clock, &sends); }));
        registry.put(std::make_unique<HomeController>(registry, rig.clock, ffi));
        // The start-up work (first loads, the OSD sync and its answer window) ends.
        step(8000);
    }
    ~World()
    {
        registry.clear();
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Log::shutdown();
        QObject::disconnect(notifications);
        DeviceUtils::setConnectivitySource({});
    }

    void settle()
    {
        do {
            rig.settle();
        } while (hostPair.deliverAll() > 0);
    }
    void step(int64_t ms)
    {
        const int64_t end = rig.clock.nowMs() + ms;
        settle();
        while (rig.clock.nowMs() < end) {
            rig.clock.advance(1);
            settle();
        }
    }
    template <typename T>
    T& get()
    {
        T* controller = registry.find<T>();
        if (!controller)
            throw std::logic_error("not registered");
        return *controller;
    }

    int logLines() const
    {
        Log::flush();
        int lines = 0;
        for (const QFileInfo& file : QDir(dir.filePath("log")).entryInfoList(QDir::Files)) {
            QFile log(file.filePath());
            if (log.open(QIODevice::ReadOnly))
                lines += int(log.readAll().count('\n'));
        }
        return lines;
    }

    // The plugin calls a controller's work makes. The display list is left
    // out: the system display controller's change check reads it every 3 s
    // whichever controller a case closes.
    size_t pluginCalls() const
    {
        return size_t(std::count_if(rig.plugin.calls.begin(), rig.plugin.calls.end(),
                                    [](const PluginCall& call) { return call.method != "getDisplayInfo"; }));
    }

    // All that a controller's work can be seen doing from outside it.
    std::vector<size_t> trace() const
    {
        return {rig.console.size(),     pluginCalls(), rig.hid.writes.size(), size_t(host.calls),
                size_t(updater.checks), size_t(sends), size_t(shown),         size_t(logLines())};
    }

    QTemporaryDir dir;
    TouchRig rig;
    ControllerRegistry registry;
    display_tool::DisplayServices services{QStringLiteral("/nonexistent/libtavrix_display_services.so"),
                                           QStringLiteral("/nonexistent/libtavrix_display_services.so")};
    FfiApi ffi{rig.clock, services, QStringLiteral("/nonexistent/TAVRIX")};
    engine::LocalMessengerPair hostPair;
    LoginItemHost host{hostPair.second()};
    LaunchAtStartup launchAtStartup{&hostPair.first()};
    SlowUpdater updater{rig.clock};
    int sends = 0;
    int shown = 0;
    QMetaObject::Connection notifications;
};

using Step = std::function<void(World&)>;

// Which controller a case closes.
struct Owner {
    std::function<Controller*(World&)> find;
    std::function<bool(World&)> remove;
};

template <typename T>
Owner owner()
{
    return {[](World& w) -> Controller* { return w.registry.find<T>(); },
            [](World& w) { return w.registry.remove<T>(); }};
}

struct Case {
    const char* name;
    Owner owner;
    Step hold;                                 // scripts a fake so that the wait stays pending
    Step start;                                // starts the operation
    Step complete;                             // lets the pending wait complete
    std::function<bool(World&)> waiting = {};  // the wait is pending (when it can be seen)
};

void detached(QCoro::Task<void> task)
{
    startDetached(std::move(task), QStringLiteral("❌ 未捕获: "));
}

Step holdPlugin(const char* method)
{
    return [method](World& w) { w.rig.plugin.hold(method); };
}
Step releasePlugin(const char* method)
{
    return [method](World& w) {
        w.rig.plugin.releaseHeld(method);
        w.settle();
    };
}
std::function<bool(World&)> pluginHeld(const char* method)
{
    return [method](World& w) { return w.rig.plugin.heldCount(method) > 0; };
}
Step nothing()
{
    return [](World&) {};
}
Step wait(int64_t ms)
{
    return [ms](World& w) { w.step(ms); };
}

// Contacts as the touch interface reports them, one report every 10 ms.
Step touches(std::vector<Report> reports)
{
    return [reports = std::move(reports)](World& w) {
        for (const Report& report : reports) {
            w.rig.hid.inputReports.push_back(report.bytes);
            w.step(10);
        }
    };
}

// A plugin call a multi-finger gesture's action waits for, held.
Case gestureAction(const char* name, const char* method, std::vector<Report> reports)
{
    return {name,
            owner<HidTouchController>(),
            holdPlugin(method),
            touches(std::move(reports)),
            releasePlugin(method),
            pluginHeld(method)};
}

SystemDisplayController& systemDisplay(World& w)
{
    return w.get<SystemDisplayController>();
}

// A plugin call the system display controller waits for, held.
Case systemDisplayCall(const char* name, const char* method, Step start)
{
    return {name,
            owner<SystemDisplayController>(),
            holdPlugin(method),
            std::move(start),
            releasePlugin(method),
            pluginHeld(method)};
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> table = {
        // ---- system display settings: display list and selection
        systemDisplayCall("DisplayList", "getDisplayInfo",
                          [](World& w) { detached(systemDisplay(w).loadDisplayInfo()); }),
        systemDisplayCall("ChangeCheck", "getDisplayInfo",
                          [](World& w) { detached(systemDisplay(w).checkAndRefreshDisplayConfig()); }),
        // ---- modes and rates
        systemDisplayCall("Resolutions", "getAvailableResolutions",
                          [](World& w) { detached(systemDisplay(w).loadResolutions()); }),
        systemDisplayCall("CurrentRefreshRate", "getDisplayResolution",
                          [](World& w) { detached(systemDisplay(w).loadRefreshRates()); }),
        systemDisplayCall("ResolutionChangeReadsTheMode", "getDisplayResolution",
                          [](World& w) { detached(systemDisplay(w).setDisplayResolution(2, 1280, 800)); }),
        systemDisplayCall("ResolutionChangeReadsTheNativeMode", "getDisplayNativeResolution",
                          [](World& w) { detached(systemDisplay(w).setDisplayResolution(2, 1280, 800)); }),
        systemDisplayCall("ResolutionChangeAsksForRetina", "isRetinaDisplay",
                          [](World& w) { detached(systemDisplay(w).setDisplayResolution(2, 1280, 800)); }),
        systemDisplayCall("ResolutionChangeTriesTheNextWay", "setDisplayResolutionAppleScript",
                          [](World& w) { detached(systemDisplay(w).setDisplayResolution(2, 1280, 800)); }),
        systemDisplayCall("RefreshRateChange", "setDisplayResolution",
                          [](World& w) { detached(systemDisplay(w).setDisplayRefreshRate(2, 30)); }),
        systemDisplayCall("RotationAsksForTheMainDisplay", "getMainDisplayId",
                          [](World& w) { detached(systemDisplay(w).setDisplayRotation(2, 90)); }),
        // ---- colour
        systemDisplayCall("ColorProfile", "getDisplayColorProfile",
                          [](World& w) { detached(systemDisplay(w).refreshColorProfileInfo()); }),
        systemDisplayCall("ColorSpaces", "getAvailableColorSpaces",
                          [](World& w) { detached(systemDisplay(w).refreshColorProfileInfo()); }),
        systemDisplayCall("ColorSpaceChange", "setDisplayColorSpace",
                          [](World& w) { detached(systemDisplay(w).setDisplayColorSpace(2, QStringLiteral("sRGB"))); }),
        {"SilentRefreshAfterAChange", owner<SystemDisplayController>(), holdPlugin("getAvailableResolutions"),
         [](World& w) {
             w.rig.plugin.displays.push_back(displayMap(3, -1920, 0, 1920, 1080, false));
             detached(systemDisplay(w).checkAndRefreshDisplayConfig());
         },
         releasePlugin("getAvailableResolutions"), pluginHeld("getAvailableResolutions")},
        {"SettleDelayAfterAChange", owner<SystemDisplayController>(),
         [](World& w) { w.rig.plugin.answerValue("setDisplayColorSpace", true); },
         [](World& w) {
             detached(systemDisplay(w).setDisplayColorSpace(2, QStringLiteral("sRGB")));
             w.settle();
         },
         wait(SystemDisplayController::kSettleDelayMs + 10)},

        // ---- home: the input permission
        {"PermissionCheck", owner<HomeController>(), holdPlugin("checkAccessibilityPermission"),
         [](World& w) { detached(w.get<HomeController>().checkAccessibilityPermission()); },
         releasePlugin("checkAccessibilityPermission"), pluginHeld("checkAccessibilityPermission")},

        {"PermissionReadsThePointer", owner<HomeController>(),
         [](World& w) {
             w.rig.plugin.answer("checkAccessibilityPermission",
                                 [](const engine::EncodableValue&) { return engine::MethodResult::error("DENIED"); });
             w.rig.plugin.hold("getCurrentMousePosition");
         },
         [](World& w) { detached(w.get<HomeController>().checkAccessibilityPermission()); },
         releasePlugin("getCurrentMousePosition"), pluginHeld("getCurrentMousePosition")},
        {"PermissionRequest", owner<HomeController>(),
         [](World& w) {
             w.rig.plugin.answerValue("checkAccessibilityPermission", false);
             w.rig.plugin.hold("requestAccessibilityPermission");
         },
         [](World& w) { detached(w.get<HomeController>().checkAccessibilityPermission()); },
         [](World& w) {
             w.rig.plugin.releaseHeld("requestAccessibilityPermission");
             // The prompt's settle pause (500 ms), then the check again;
             // before the system display check's next 3 s tick reads the
             // display list through the released home controller.
             w.step(510);
         },
         pluginHeld("requestAccessibilityPermission")},

        // ---- touch service: the display reload after an unplug
        {"DisplayReloadAfterUnplug", owner<HidTouchController>(), nothing(),
         [](World& w) {
             w.rig.unplug();
             w.step(100);  // the OSD interface's stream has ended too; the reload waits 200 ms
         },
         wait(HidTouchController::kReloadDisplayDelayMs + 10)},

        // ---- touch service: the plugin calls of multi-finger gestures
        gestureAction("GestureZoom", "simulateZoom",
                      {Report::touches({{1000, 1000}, {1100, 1000}}), Report::touches({{970, 1000}, {1130, 1000}})}),
        gestureAction("GestureScroll", "scrollWheel",
                      {Report::touches({{1000, 1000}, {1100, 1000}}), Report::touches({{1000, 960}, {1100, 960}})}),
        gestureAction("GestureMissionControl", "simulateMissionControlAdvanced",
                      {Report::touches({{1900, 2000}, {2000, 2000}, {2100, 2000}}),
                       Report::touches({{1900, 1940}, {2000, 1940}, {2100, 1940}})}),
        gestureAction("GestureFourFingerPan", "simulateFourFingerPan",
                      {Report::touches({{1850, 1000}, {1950, 1000}, {2050, 1000}, {2150, 1000}})}),
        // ---- touch service: the plugin calls of single-finger gestures
        gestureAction("PointerDragStart", "mouseDown",
                      {Report::touches({{1000, 1000}}), Report::touches({{1000, 1020}})}),

        // ---- the monitor's OSD settings: the sync's pauses
        {"SyncLeadIn", owner<DisplaySettingsController>(), nothing(),
         [](World& w) { detached(w.get<DisplaySettingsController>().refreshAllSettings()); }, wait(8000)},
        {"QueryGap", owner<DisplaySettingsController>(), nothing(),
         [](World& w) {
             detached(w.get<DisplaySettingsController>().queryAllOSDSettings());
             w.step(1000 + 5);  // the lead-in and the first query
         },
         wait(8000), [](World& w) { return !w.rig.hid.writes.empty(); }},
        {"AnswerWindow", owner<DisplaySettingsController>(), nothing(),
         [](World& w) {
             detached(w.get<DisplaySettingsController>().syncAllSettingsFromDevice());
             w.step(2000);  // every query sent; the answer window is open
         },
         wait(8000)},

        // ---- application settings
        {"LoginItemChange", owner<SettingsController>(), [](World& w) { w.host.holding = true; },
         [](World& w) { w.get<SettingsController>().toggleAutoStart(true); },
         [](World& w) {
             w.host.release();
             w.settle();
         },
         [](World& w) { return !w.host.held.empty(); }},
        {"StartUpReadsTheLoginItem", owner<SettingsController>(), [](World& w) { w.host.holding = true; },
         [](World& w) { detached(w.get<SettingsController>().initializeData()); },
         [](World& w) {
             w.host.release();
             w.settle();
         },
         [](World& w) { return !w.host.held.empty(); }},
        {"UpdateCheck", owner<SettingsController>(), nothing(),
         [](World& w) { w.get<SettingsController>().clickUpdateButton(); }, wait(kFakeWaitMs + 10),
         [](World& w) { return w.updater.checks > 0; }},

        // ---- feedback
        {"FeedbackSend", owner<FeedBackController>(), nothing(),
         [](World& w) {
             auto& feedback = w.get<FeedBackController>();
             feedback.setFeedbackText(QStringLiteral("The touch screen stops answering after the monitor sleeps."));
             feedback.submit();
             w.settle();
         },
         wait(kFakeWaitMs + 10), [](World& w) { return w.sends > 0; }},
    };
    return table;
}

enum class Gone { closed, deleted };

class OwnerClosedTest : public ::testing::TestWithParam<std::tuple<size_t, Gone>> { };

TEST_P(OwnerClosedTest, NothingRunsAfterTheWait)
{
    const Case& c = cases()[std::get<0>(GetParam())];
    const Gone gone = std::get<1>(GetParam());
    World w;
    Controller* controller = c.owner.find(w);
    ASSERT_NE(controller, nullptr);

    c.hold(w);
    c.start(w);
    w.settle();
    if (c.waiting)
        ASSERT_TRUE(c.waiting(w)) << "the operation is not waiting where the case says";

    // The close itself may still finish work of its own (the touch service
    // stops the display monitoring); that ends before the wait completes.
    ASSERT_TRUE(c.owner.remove(w));
    w.settle();
    std::unique_ptr<QSignalSpy> notified;
    if (gone == Gone::deleted)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    else
        notified = std::make_unique<QSignalSpy>(controller, &Controller::notify);
    const std::vector<size_t> before = w.trace();

    c.complete(w);
    w.settle();

    std::string added;
    for (size_t i = before[0]; i < w.rig.console.size(); ++i)
        added += "\n  console: " + w.rig.console[i].toStdString();
    for (const PluginCall& call : w.rig.plugin.calls)
        added += "\n  plugin so far: " + call.method;
    EXPECT_EQ(w.trace(), before) << "console, plugin, HID, login host, updater, sender, notifications, log" << added;
    if (notified)
        EXPECT_EQ(notified->count(), 0) << "the closed controller signalled";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

INSTANTIATE_TEST_SUITE_P(EveryWait, OwnerClosedTest,
                         ::testing::Combine(::testing::Range<size_t>(0, cases().size()),
                                            ::testing::Values(Gone::closed, Gone::deleted)),
                         [](const auto& info) {
                             return std::string(cases()[std::get<0>(info.param)].name)
                                 + (std::get<1>(info.param) == Gone::closed ? "_Closed" : "_Deleted");
                         });

}  // namespace
