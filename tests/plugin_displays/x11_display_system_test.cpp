// The XRandR display system on a real X server started per test: Xorg with
// the dummy driver (several outputs, EDIDs written by the test) when it can
// run here, else Xvfb (one output), else the tests are skipped.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStandardPaths>

#include "input_relay/display/display_operations.h"
#include "input_relay/platform/sim/sim_process_runner.h"
#include "input_relay/platform/sim/sim_sleeper.h"
#include "input_relay/platform/sim/sim_workspace.h"
#include "input_relay/platform/x11/x11_color_system.h"
#include "input_relay/platform/x11/x11_display_system.h"
#include "tests/support/x_test_server.h"

#include <gtest/gtest.h>

#include <functional>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

// After the Qt headers: Xlib's macros clash with them.
#include "input_relay/platform/x11/x11_error_trap.h"

using namespace tavrix;
using namespace tavrix::platform;
using tavrix::test::XTestServer;

namespace {

class X11Displays : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server.start())
            GTEST_SKIP() << "no X server can be started here";
        qputenv("DISPLAY", server.display());
        peer = XOpenDisplay(server.display().constData());
        ASSERT_NE(peer, nullptr);
        system = X11DisplaySystem::open();
        ASSERT_TRUE(system);
    }
    void TearDown() override
    {
        system.reset();
        if (peer)
            XCloseDisplay(peer);
    }

    bool canAddOutputs() const { return server.multiOutput() && !QStandardPaths::findExecutable("xrandr").isEmpty(); }

    // Turns DUMMY1 on at 1920x1200 right of DUMMY0, with the touch EDID.
    RROutput addTouchOutput()
    {
        if (!server.xrandr({"--addmode", "DUMMY1", "1920x1200"}) || !server.xrandr({"--addmode", "DUMMY1", "1920x1080"})
            || !server.xrandr({"--output", "DUMMY1", "--mode", "1920x1200", "--right-of", "DUMMY0"}))
            return 0;
        const bool edidWritten = server.writeEdid("DUMMY1", tavrix::test::touchMonitorEdid("TAVRIX Touch", 7));
        return edidWritten ? server.outputNamed("DUMMY1") : 0;
    }

    XTestServer server;
    Display* peer = nullptr;
    std::unique_ptr<X11DisplaySystem> system;
};

TEST_F(X11Displays, ListsTheActiveOutputWithBoundsAndModes)
{
    const auto active = system->activeDisplays(32);
    ASSERT_TRUE(active);
    ASSERT_EQ(active->size(), 1u);
    const DisplayId id = active->front();
    EXPECT_EQ(system->mainDisplay(), id);
    const DisplayBounds bounds = system->bounds(id);
    EXPECT_EQ(bounds.x, 0);
    EXPECT_EQ(bounds.y, 0);
    EXPECT_EQ(bounds.width, DisplayWidth(peer, DefaultScreen(peer)));
    EXPECT_EQ(bounds.height, DisplayHeight(peer, DefaultScreen(peer)));
    EXPECT_EQ(system->pixelsWide(id), bounds.width);
    EXPECT_EQ(system->rotation(id), 0);

    const auto modes = system->allModes(id);
    ASSERT_TRUE(modes);
    ASSERT_FALSE(modes->empty());
    const auto current = system->currentMode(id);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->width, bounds.width);
    EXPECT_NE(std::find(modes->begin(), modes->end(), *current), modes->end());
    for (const auto& mode : *modes) {
        EXPECT_FALSE(mode.isHiDPI());
        EXPECT_GE(mode.refreshRate, 0.0);
    }
    if (server.multiOutput()) {
        // The dummy driver's modes carry timings: refresh from clock and totals.
        EXPECT_NEAR(current->refreshRate, 60.0, 0.1);
    }
    const auto screen = system->screen(id);
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->name.isEmpty());  // the output name without an EDID
    EXPECT_EQ(system->vendorNumber(id), 0u);
    EXPECT_FALSE(system->screen(12345));
    EXPECT_EQ(system->bounds(12345), DisplayBounds{});
}

TEST_F(X11Displays, SecondOutputWithEdidAndGlobalSpaceTranslation)
{
    if (!canAddOutputs())
        GTEST_SKIP() << "one output only (Xvfb), or no xrandr to enable a second";
    const RROutput touch = addTouchOutput();
    ASSERT_NE(touch, 0u) << "xrandr could not enable DUMMY1";
    const RROutput first = server.outputNamed("DUMMY0");

    const auto active = system->activeDisplays(32);
    ASSERT_TRUE(active);
    EXPECT_EQ(*active, (std::vector<DisplayId>{DisplayId(first), DisplayId(touch)}));
    EXPECT_EQ(system->vendorNumber(touch), 7908u);
    EXPECT_EQ(system->modelNumber(touch), 16704u);
    EXPECT_EQ(system->serialNumber(touch), 7u);
    EXPECT_EQ(system->screen(touch)->name, "TAVRIX Touch");
    const double firstWidth = system->bounds(first).width;
    EXPECT_EQ(system->bounds(touch), (DisplayBounds{firstWidth, 0, 1920, 1200}));

    // With the touch output primary, the global origin moves to its corner.
    ASSERT_TRUE(server.xrandr({"--output", "DUMMY1", "--primary"}));
    EXPECT_EQ(system->mainDisplay(), DisplayId(touch));
    EXPECT_EQ(system->bounds(touch), (DisplayBounds{0, 0, 1920, 1200}));
    EXPECT_EQ(system->bounds(first).x, -firstWidth);
    EXPECT_EQ(system->rootToGlobal({firstWidth + 10, 20}), (X11DisplaySystem::Point{10, 20}));
    EXPECT_EQ(system->globalToRoot({-5, 7}), (X11DisplaySystem::Point{firstWidth - 5, 7}));
}

TEST_F(X11Displays, SettingAModeResizesTheOutputAndIsAnnounced)
{
    if (!canAddOutputs())
        GTEST_SKIP() << "one output only (Xvfb), or no xrandr to enable a second";
    const RROutput touch = addTouchOutput();
    ASSERT_NE(touch, 0u);

    std::vector<std::pair<DisplayId, uint32_t>> calls;
    ReconfigurationToken token = 0;
    ASSERT_EQ(system->registerReconfigurationCallback(
                  [&](DisplayId d, uint32_t f) {
                      calls.push_back({d, f});
                  },
                  &token),
              DisplayError::NoError);

    const auto modes = system->allModes(touch);
    ASSERT_TRUE(modes);
    const auto target =
        std::find_if(modes->begin(), modes->end(), [](const DisplayMode& m) { return m.height == 1080; });
    ASSERT_NE(target, modes->end());
    ASSERT_EQ(system->setMode(touch, *target), DisplayError::NoError);
    EXPECT_EQ(system->currentMode(touch)->height, 1080);
    EXPECT_EQ(system->bounds(touch).height, 1080);

    // The server's notifications arrive on this thread's loop.
    const QDeadlineTimer deadline(10000);
    while (calls.size() < 2 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], (std::pair<DisplayId, uint32_t>{DisplayId(touch), DisplayChange::BeginConfiguration}));
    EXPECT_EQ(calls[1].first, DisplayId(touch));
    EXPECT_TRUE(calls[1].second & DisplayChange::SetMode);
    EXPECT_TRUE(calls[1].second & DisplayChange::DesktopShapeChanged);

    // A mode of another output is refused.
    DisplayMode foreign = *target;
    foreign.modeId = 0x7FFFFFF;
    EXPECT_EQ(system->setMode(touch, foreign), DisplayError::IllegalArgument);

    system->removeReconfigurationCallback(token);
    calls.clear();
    ASSERT_TRUE(server.xrandr({"--output", "DUMMY1", "--mode", "1920x1200"}));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_TRUE(calls.empty());
}

TEST_F(X11Displays, MainDisplayThroughAConfigurationIsThePrimaryOutput)
{
    if (!canAddOutputs())
        GTEST_SKIP() << "one output only (Xvfb), or no xrandr to enable a second";
    const RROutput touch = addTouchOutput();
    ASSERT_NE(touch, 0u);
    const RROutput first = server.outputNamed("DUMMY0");
    const double firstWidth = system->bounds(first).width;

    auto begin = system->beginConfiguration();
    ASSERT_TRUE(begin.configuration);
    ASSERT_EQ(begin.configuration->configureOrigin(touch, 0, 0), DisplayError::NoError);
    ASSERT_EQ(begin.configuration->complete(true), DisplayError::NoError);
    EXPECT_EQ(XRRGetOutputPrimary(peer, DefaultRootWindow(peer)), touch);
    EXPECT_EQ(system->mainDisplay(), DisplayId(touch));
    EXPECT_EQ(system->bounds(first).x, -firstWidth);

    // Moving a display left of the main one shifts the root layout, not the plugin's view of it.
    auto move = system->beginConfiguration();
    ASSERT_EQ(move.configuration->configureOrigin(first, -int32_t(firstWidth), 0), DisplayError::NoError);
    ASSERT_EQ(move.configuration->complete(true), DisplayError::NoError);
    EXPECT_EQ(system->bounds(first).x, -firstWidth);
    EXPECT_EQ(system->bounds(touch).x, 0);
}

TEST_F(X11Displays, DisplayOperationsReadTheServer)
{
    if (!canAddOutputs())
        GTEST_SKIP() << "one output only (Xvfb), or no xrandr to enable a second";
    const RROutput touch = addTouchOutput();
    ASSERT_NE(touch, 0u);

    Platform platform;
    platform.name = "x11";
    platform.sleeper = std::make_unique<sim::SimSleeper>();
    platform.processes = std::make_unique<sim::SimProcessRunner>();
    platform.workspace = std::make_unique<sim::SimWorkspace>();
    platform.displays = std::move(system);
    platform.colors = std::make_unique<X11ColorSystem>(*platform.displays);
    input_relay::DisplayOperations ops(platform, {}, [](int, std::function<void()>) {});

    const engine::EncodableList list = ops.getDisplayInfo();
    ASSERT_EQ(list.size(), 2u);
    const engine::EncodableMap* map = list[1].toMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(*map->find("displayName")->toString(), "TAVRIX Touch");
    EXPECT_EQ(map->find("vendorId")->toInt(), 7908);
    EXPECT_TRUE(ops.setDisplayResolutionOptimized(touch, 1920, 1080, 60.0, true));
    EXPECT_EQ(ops.getDisplayResolution(touch).find("height")->toDouble(), 1080.0);
    EXPECT_FALSE(ops.isRetinaDisplay(touch));
    EXPECT_TRUE(ops.setMainDisplay(touch));
    EXPECT_EQ(ops.getMainDisplayId(), int64_t(touch));

    // Colour: sRGB until a profile is published on the root window.
    EXPECT_EQ(*ops.getDisplayColorProfile(touch).find("name")->toString(), "kCGColorSpaceSRGB");
    QByteArray icc(300, '\0');
    icc.replace(16, 4, "RGB ");
    XChangeProperty(peer, DefaultRootWindow(peer), XInternAtom(peer, "_ICC_PROFILE", False), XA_CARDINAL, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(icc.constData()), icc.size());
    XSync(peer, False);
    const auto space = platform.colors->displayColorSpace(touch);
    ASSERT_TRUE(space);
    EXPECT_TRUE(space->name.isEmpty());
    EXPECT_EQ(space->iccData, icc);
    EXPECT_FALSE(platform.colors->displayColorSpace(12345));
}

TEST_F(X11Displays, OneQuestionReadsTheLayoutOnce)
{
    if (!canAddOutputs())
        GTEST_SKIP() << "one output only (Xvfb), or no xrandr to enable a second";
    const RROutput touch = addTouchOutput();
    ASSERT_NE(touch, 0u);
    const uint64_t before = system->layoutReads();
    {
        const auto hold = system->holdSnapshot();
        // Held by name: a range over *temporary would outlive the optional.
        const auto displays = system->activeDisplays(32);
        ASSERT_TRUE(displays);
        for (const DisplayId id : *displays) {
            system->bounds(id);
            system->pixelsWide(id);
            system->vendorNumber(id);
            system->modelNumber(id);
            system->screen(id);
        }
        EXPECT_EQ(system->mainDisplay(), DisplayId(server.outputNamed("DUMMY0")));
        EXPECT_EQ(system->layoutReads(), before + 1);
        // A change made through the system starts a new reading within the question.
        const auto modes = system->allModes(touch);
        const auto target =
            std::find_if(modes->begin(), modes->end(), [](const DisplayMode& m) { return m.height == 1080; });
        ASSERT_NE(target, modes->end());
        ASSERT_EQ(system->setMode(touch, *target), DisplayError::NoError);
        EXPECT_EQ(system->bounds(touch).height, 1080);
    }
    // Without a hold every read asks the server: a change from elsewhere shows at once.
    ASSERT_TRUE(server.xrandr({"--output", "DUMMY1", "--mode", "1920x1200"}));
    EXPECT_EQ(system->bounds(touch).height, 1200);
}

// While changes are listened to, the last reading answers every question
// until the server says something changed: a mode or an EDID set
// from elsewhere between two polls is seen by the next one.
TEST_F(X11Displays, WhileChangesAreListenedToTheLayoutIsReadAgainOnlyAfterAChange)
{
    if (!canAddOutputs())
        GTEST_SKIP() << "one output only (Xvfb), or no xrandr to enable a second";
    const RROutput touch = addTouchOutput();
    ASSERT_NE(touch, 0u);
    ReconfigurationToken token = 0;
    ASSERT_EQ(system->registerReconfigurationCallback([](DisplayId, uint32_t) {}, &token), DisplayError::NoError);
    using Seen = std::pair<int64_t, uint32_t>;  // the current mode's height, the EDID's serial
    const auto poll = [&] {
        const auto hold = system->holdSnapshot();
        return Seen{system->currentMode(touch)->height, system->serialNumber(touch)};
    };
    // The platform thread's loop between two polls: change events read there.
    const auto runLoop = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    ASSERT_EQ(poll(), (Seen{1200, 7}));
    runLoop();

    const uint64_t before = system->layoutReads();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(poll(), (Seen{1200, 7}));
        runLoop();
    }
    EXPECT_EQ(system->layoutReads(), before) << "no change, no reading";

    struct Step {
        const char* what;
        std::function<bool()> change;
        Seen seen;
    };
    const Step steps[] = {
        {"a mode set elsewhere",
         [&] {
             return server.xrandr({"--output", "DUMMY1", "--mode", "1920x1080"});
         },
         {1080, 7}},
        {"an EDID written elsewhere",
         [&] { return server.writeEdid("DUMMY1", tavrix::test::touchMonitorEdid("TAVRIX Touch", 9)); },
         {1080, 9}},
        {"the mode set back",
         [&] {
             return server.xrandr({"--output", "DUMMY1", "--mode", "1920x1200"});
         },
         {1200, 9}},
    };
    for (const Step& step : steps) {
        // Polled before the loop has read the change's events.
        ASSERT_TRUE(step.change()) << step.what;
        EXPECT_EQ(poll(), step.seen) << step.what;
        runLoop();
        EXPECT_EQ(poll(), step.seen) << step.what;
    }
    // Not listened to any more: every question asks the server again.
    system->removeReconfigurationCallback(token);
    const uint64_t unlistened = system->layoutReads();
    poll();
    poll();
    EXPECT_EQ(system->layoutReads(), unlistened + 2);
}

TEST_F(X11Displays, ErrorsAreRecordedPerConnectionAndNeverEndTheProcess)
{
    installXErrorHandler();
    const auto handler = [] {
        const auto current = XSetErrorHandler(nullptr);
        XSetErrorHandler(current);
        return current;
    };
    const auto installed = handler();
    Display* own = system->connection();
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(own, DefaultRootWindow(own));
    XRRScreenResources* peerResources = XRRGetScreenResourcesCurrent(peer, DefaultRootWindow(peer));
    ASSERT_TRUE(resources && peerResources);
    {
        XErrorTrap trap(own);
        const unsigned long first = NextRequest(own);
        EXPECT_EQ(XRRGetOutputInfo(own, resources, 0x7FFFFFF), nullptr);  // no such output: BadRROutput
        const unsigned long afterBad = NextRequest(own);
        XNoOp(own);
        // An error on another connection while this trap watches is not ours.
        XErrorTrap peerTrap(peer);
        EXPECT_EQ(XRRGetCrtcInfo(peer, peerResources, 0x7FFFFFF), nullptr);
        EXPECT_NE(peerTrap.finish(), 0);
        EXPECT_NE(trap.finish(), 0);
        EXPECT_EQ(trap.errors().size(), 1u);
        EXPECT_NE(trap.errorBetween(first, afterBad), 0);
        EXPECT_EQ(trap.errorBetween(afterBad, NextRequest(own)), 0);
    }
    // Outside any trap an error is ignored: the test goes on.
    EXPECT_EQ(XRRGetOutputInfo(own, resources, 0x7FFFFFF), nullptr);
    XSync(own, False);
    XRRFreeScreenResources(resources);
    XRRFreeScreenResources(peerResources);
    EXPECT_EQ(handler(), installed) << "the handler is never swapped";
    EXPECT_TRUE(system->activeDisplays(32));
}

TEST_F(X11Displays, EachScreenTakesItsOwnColourProfile)
{
    if (!canAddOutputs())
        GTEST_SKIP() << "one output only (Xvfb), or no xrandr to enable a second";
    const RROutput touch = addTouchOutput();
    ASSERT_NE(touch, 0u);
    const RROutput first = server.outputNamed("DUMMY0");
    X11ColorSystem colors(*system);
    const auto publish = [&](const char* atom, const char* kind) {
        QByteArray icc(200, '\0');
        icc.replace(16, 4, kind);
        XChangeProperty(peer, DefaultRootWindow(peer), XInternAtom(peer, atom, False), XA_CARDINAL, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(icc.constData()), icc.size());
        XSync(peer, False);
        return icc;
    };
    const QByteArray rootProfile = publish("_ICC_PROFILE", "RGB ");
    EXPECT_EQ(colors.displayColorSpace(first)->iccData, rootProfile);
    EXPECT_EQ(colors.displayColorSpace(touch)->name, "kCGColorSpaceSRGB")
        << "the root's profile is the first screen's only";
    const QByteArray second = publish("_ICC_PROFILE_1", "GRAY");
    const auto space = colors.displayColorSpace(touch);
    ASSERT_TRUE(space);
    EXPECT_EQ(space->iccData, second);
    EXPECT_EQ(space->model, ColorModel::Monochrome);
    EXPECT_EQ(colors.displayColorSpace(first)->iccData, rootProfile);
}

TEST_F(X11Displays, AFailedModeChangeLeavesTheScreenSize)
{
    if (!canAddOutputs())
        GTEST_SKIP() << "one output only (Xvfb), or no xrandr to enable a second";
    const RROutput touch = addTouchOutput();
    ASSERT_NE(touch, 0u);
    const auto rootSize = [&] {
        Window root;
        int x, y;
        unsigned w = 0, h = 0, border, depth;
        XGetGeometry(peer, DefaultRootWindow(peer), &root, &x, &y, &w, &h, &border, &depth);
        return std::make_pair(w, h);
    };
    const auto before = rootSize();
    // The dummy driver cannot rotate; turning 1920x1200 upright needs a taller screen first.
    EXPECT_NE(system->setRotation(touch, 90), DisplayError::NoError);
    EXPECT_EQ(rootSize(), before);
    EXPECT_EQ(system->rotation(touch), 0);
    EXPECT_EQ(system->bounds(touch).height, 1200);
}

}  // namespace
