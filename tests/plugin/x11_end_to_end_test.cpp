// The plugin's events on a real X server: an Xvfb started by the test, the
// plugin reached through the channel, the effects read back over a second
// X connection (pointer position, button state, key and wheel events that
// reach a window).

#include "tests/plugin/plugin_harness.h"
#include "tests/support/x_test_server.h"

#include "input_relay/platform/backends.h"
#include "input_relay/platform/desktop_actions.h"
#include "input_relay/platform/sim/sim_sleeper.h"
#include "input_relay/platform/x11/x11_event_poster.h"
#include "input_relay/plugin_log.h"

#include <algorithm>

#include <QStandardPaths>

#include <cmath>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

using namespace tavrix;
using engine::EncodableList;
using engine::EncodableMap;
using engine::EncodableValue;
using tavrix::test::XTestServer;

namespace {

// One Xvfb for the whole suite (on purpose: one screen, no dummy outputs).
class X11EndToEnd : public tavrix::test::XvfbSuite {
protected:
    void SetUp() override
    {
        if (!server)
            GTEST_SKIP() << "Xvfb is not available";
        observer = XOpenDisplay(server->display().constData());
        ASSERT_NE(observer, nullptr);
        // The real X11 platform, with pauses in virtual time.
        auto platform = platform::createX11Platform();
        ASSERT_TRUE(platform);
        platform->sleeper = std::make_unique<platform::sim::SimSleeper>();
        plugin = std::make_unique<tavrix::test::PluginHarness>(std::move(platform));
    }

    void TearDown() override
    {
        plugin.reset();
        if (observer)
            XCloseDisplay(observer);
    }

    engine::MethodResult call(const std::string& method, const EncodableValue& arguments = {})
    {
        const engine::MethodResult result = plugin->call(method, arguments);
        XSync(observer, False);
        return result;
    }

    struct PointerState {
        int x, y;
        unsigned mask;
    };
    PointerState pointer()
    {
        Window root, child;
        int rx, ry, wx, wy;
        unsigned mask;
        XQueryPointer(observer, DefaultRootWindow(observer), &root, &child, &rx, &ry, &wx, &wy, &mask);
        return {rx, ry, mask};
    }

    // A mapped, focused window covering the top-left of the screen.
    Window openWindow(long eventMask)
    {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.event_mask = eventMask | StructureNotifyMask;
        const Window w = XCreateWindow(observer, DefaultRootWindow(observer), 0, 0, 600, 400, 0, CopyFromParent,
                                       InputOutput, CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
        XMapRaised(observer, w);
        XEvent e;
        do {
            XWindowEvent(observer, w, StructureNotifyMask, &e);
        } while (e.type != MapNotify);
        XSetInputFocus(observer, w, RevertToParent, CurrentTime);
        XSync(observer, False);
        return w;
    }

    std::vector<XEvent> pendingEvents()
    {
        XSync(observer, False);
        std::vector<XEvent> events;
        while (XPending(observer) > 0) {
            XEvent e;
            XNextEvent(observer, &e);
            events.push_back(e);
        }
        return events;
    }

    Display* observer = nullptr;
    std::unique_ptr<tavrix::test::PluginHarness> plugin;
};

EncodableValue point(double x, double y)
{
    return EncodableValue(EncodableMap{{"x", x}, {"y", y}});
}

TEST_F(X11EndToEnd, MoveMouseMovesTheRealPointerAndReadsItBack)
{
    ASSERT_TRUE(call("moveMouse", point(321, 123)).isSuccess());
    const PointerState p = pointer();
    EXPECT_EQ(p.x, 321);
    EXPECT_EQ(p.y, 123);
    EXPECT_EQ(call("getCurrentMousePosition").value(), EncodableValue(EncodableMap{{"x", 321.0}, {"y", 123.0}}));
    // Integral arguments work as doubles here too.
    ASSERT_TRUE(call("moveMouse", EncodableValue(EncodableMap{{"x", 10}, {"y", 20}})).isSuccess());
    EXPECT_EQ(pointer().x, 10);
}

TEST_F(X11EndToEnd, PressAndReleaseChangeTheButtonState)
{
    call("mouseDown", point(200, 150));
    PointerState p = pointer();
    EXPECT_EQ(p.x, 200);
    EXPECT_TRUE(p.mask & Button1Mask);
    call("mouseDrag", point(220, 160));
    p = pointer();
    EXPECT_EQ(p.x, 220);
    EXPECT_TRUE(p.mask & Button1Mask);
    call("mouseUp", point(220, 160));
    EXPECT_FALSE(pointer().mask & Button1Mask);
}

TEST_F(X11EndToEnd, KeyPressWithModifiersReachesTheFocusedWindow)
{
    const Window w = openWindow(KeyPressMask | KeyReleaseMask);
    pendingEvents();
    ASSERT_TRUE(
        call("simulateKeyPress", EncodableValue(EncodableMap{{"keyCode", 0}, {"modifiers", EncodableList{"shift"}}}))
            .isSuccess());
    std::vector<XKeyEvent> keys;
    for (const XEvent& e : pendingEvents())
        if (e.type == KeyPress || e.type == KeyRelease)
            keys.push_back(e.xkey);
    const KeyCode a = XKeysymToKeycode(observer, XK_a);
    const KeyCode shift = XKeysymToKeycode(observer, XK_Shift_L);
    // Shift down, a down (with Shift), a up (with Shift), Shift up.
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].keycode, shift);
    EXPECT_EQ(keys[1].keycode, a);
    EXPECT_EQ(keys[1].type, KeyPress);
    EXPECT_TRUE(keys[1].state & ShiftMask);
    EXPECT_EQ(keys[2].keycode, a);
    EXPECT_EQ(keys[2].type, KeyRelease);
    EXPECT_EQ(keys[3].keycode, shift);
    EXPECT_EQ(keys[3].type, KeyRelease);
    EXPECT_EQ(keys[1].window, w);
    XDestroyWindow(observer, w);
}

TEST_F(X11EndToEnd, WheelAndZoomArriveAsWheelButtonsWherePointed)
{
    const Window w = openWindow(ButtonPressMask | ButtonReleaseMask);
    call("moveMouse", point(500, 500));  // outside the window
    pendingEvents();
    // 6.5 lines: two clicks; the half line waits for the next scroll.
    call("scrollWheel", EncodableValue(EncodableMap{{"x", 50.0}, {"y", 60.0}, {"deltaX", 0.0}, {"deltaY", 65.0}}));
    // Magnification -1 (wheel -3): ten zoom-out steps.
    call("simulateZoom", EncodableValue(EncodableMap{{"x", 50.0}, {"y", 60.0}, {"magnification", -1.0}}));
    std::vector<XButtonEvent> presses;
    for (const XEvent& e : pendingEvents())
        if (e.type == ButtonPress)
            presses.push_back(e.xbutton);
    ASSERT_EQ(presses.size(), 12u);  // two up clicks, then ten down clicks with Control
    for (size_t i = 0; i < presses.size(); ++i) {
        EXPECT_EQ(presses[i].button, i < 2 ? 4u : 5u) << i;
        EXPECT_EQ(presses[i].x, 50);
        EXPECT_EQ(presses[i].y, 60);
        EXPECT_EQ(bool(presses[i].state & ControlMask), i >= 2) << i;
    }
    // The wheel does not move the pointer.
    EXPECT_EQ(pointer().x, 500);
    EXPECT_EQ(pointer().y, 500);
    XDestroyWindow(observer, w);
}

// What a two-finger scroll and a pinch send, counted on the server: four
// scroll reports of 40 panel units (deltaY 200 each, 80 lines) and a pinch
// whose fingers spread from 400 to 790 units apart, as the touch service
// sends them. Run on Xvfb and, where it can start, on Xorg with the dummy
// driver (the server a desktop runs).
class X11WheelCalibrationOnServer : public ::testing::TestWithParam<XTestServer::Kind> {
protected:
    void SetUp() override
    {
        m_previousDisplay = qgetenv("DISPLAY");
        if (!m_server.start({GetParam()}))
            GTEST_SKIP() << "this X server cannot start here";
        if (GetParam() == XTestServer::Kind::DummyOrXvfb && !m_server.multiOutput())
            GTEST_SKIP() << "Xorg with the dummy driver cannot run here";
        qputenv("DISPLAY", m_server.display());
        observer = XOpenDisplay(m_server.display().constData());
        ASSERT_NE(observer, nullptr);
        auto platform = platform::createX11Platform();
        ASSERT_TRUE(platform);
        platform->sleeper = std::make_unique<platform::sim::SimSleeper>();
        plugin = std::make_unique<tavrix::test::PluginHarness>(std::move(platform));
    }

    void TearDown() override
    {
        plugin.reset();
        if (observer)
            XCloseDisplay(observer);
        qputenv("DISPLAY", m_previousDisplay);
    }

    Display* observer = nullptr;
    std::unique_ptr<tavrix::test::PluginHarness> plugin;

private:
    XTestServer m_server;
    QByteArray m_previousDisplay;
};

TEST_P(X11WheelCalibrationOnServer, ScrollAndPinchAreCalibratedToToolkitSteps)
{
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.event_mask = ButtonPressMask | ButtonReleaseMask | StructureNotifyMask;
    const Window w = XCreateWindow(observer, DefaultRootWindow(observer), 0, 0, 600, 400, 0, CopyFromParent,
                                   InputOutput, CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
    XMapRaised(observer, w);
    XSync(observer, False);
    auto wheelPresses = [&](unsigned button, bool control) {
        XSync(observer, False);
        int n = 0;
        while (XPending(observer) > 0) {
            XEvent e;
            XNextEvent(observer, &e);
            n += e.type == ButtonPress && e.xbutton.button == button && bool(e.xbutton.state & ControlMask) == control;
        }
        return n;
    };
    wheelPresses(0, false);  // drops the map events
    for (int report = 0; report < 4; ++report)
        plugin->call("scrollWheel",
                     EncodableValue(EncodableMap{{"x", 100.0}, {"y", 100.0}, {"deltaX", 0.0}, {"deltaY", 200.0}}));
    EXPECT_EQ(wheelPresses(4, false), 26) << "80 lines, three per click";

    for (int spread = 460; spread <= 790; spread += 30)
        plugin->call(
            "simulateZoom",
            EncodableValue(EncodableMap{{"x", 100.0}, {"y", 100.0}, {"magnification", 0.002 * (spread - 400)}}));
    EXPECT_EQ(wheelPresses(4, true), 6) << "magnification 0.78 reached: about one step per 0.1";
    XDestroyWindow(observer, w);
}

INSTANTIATE_TEST_SUITE_P(Servers, X11WheelCalibrationOnServer,
                         ::testing::Values(XTestServer::Kind::XvfbOnly, XTestServer::Kind::DummyOrXvfb),
                         [](const auto& info) {
                             return info.param == XTestServer::Kind::XvfbOnly ? "Xvfb" : "XorgDummy";
                         });

TEST_F(X11EndToEnd, RightClickUsesButtonThree)
{
    const Window w = openWindow(ButtonPressMask | ButtonReleaseMask);
    pendingEvents();
    call("rightClick", point(30, 40));
    std::vector<int> buttons;
    for (const XEvent& e : pendingEvents())
        if (e.type == ButtonPress || e.type == ButtonRelease)
            buttons.push_back(e.type == ButtonPress ? int(e.xbutton.button) : -int(e.xbutton.button));
    EXPECT_EQ(buttons, (std::vector<int>{3, -3}));
    XDestroyWindow(observer, w);
}

// Root position = plugin position + the main display's root origin, both ways.
TEST_F(X11EndToEnd, PositionsAreTranslatedByTheMainDisplayOrigin)
{
    auto poster = platform::x11::X11EventPoster::open([] { return QPoint(100, 50); });
    ASSERT_TRUE(poster);
    ASSERT_TRUE(poster->post(platform::InputEvent::mouse(platform::EventType::mouseMoved, {20, 30})));
    XSync(observer, False);
    EXPECT_EQ(pointer().x, 120);
    EXPECT_EQ(pointer().y, 80);
    EXPECT_EQ(poster->currentPointerLocation(), QPointF(20, 30));
    // Positions left of or above the main display are negative in the plugin's space.
    ASSERT_TRUE(poster->post(platform::InputEvent::mouse(platform::EventType::mouseMoved, {-90, -40})));
    EXPECT_EQ(pointer().x, 10);
    EXPECT_EQ(poster->currentPointerLocation(), QPointF(-90, -40));
}

TEST_F(X11EndToEnd, UnmappableInputIsRefusedWithoutHarm)
{
    auto poster = platform::x11::X11EventPoster::open();
    ASSERT_TRUE(poster);
    // No X key for fn; a non-finite position; pans have no X form.
    platform::InputEvent fn = platform::InputEvent::key(63, true);
    EXPECT_FALSE(poster->post(fn));
    EXPECT_FALSE(poster->post(platform::InputEvent::mouse(platform::EventType::mouseMoved, {std::nan(""), 1})));
    EXPECT_FALSE(poster->post(platform::InputEvent::mouse(platform::EventType::otherMouseDown, {1, 1})));
    // A huge wheel value is capped rather than flooding the server.
    platform::InputEvent wheel = platform::InputEvent::scroll(platform::ScrollUnit::line, 1, 2'000'000'000);
    EXPECT_TRUE(poster->post(wheel));
    EXPECT_TRUE(poster->post(platform::InputEvent::mouse(platform::EventType::mouseMoved, {5, 6})));
}

// ---- system gestures as the desktop's shortcuts ----

struct DesktopCase {
    const char* name;
    const char* xdgCurrentDesktop;
    std::vector<KeySym> left;  // chord for three fingers to the left
    std::vector<KeySym> right;
    std::vector<KeySym> up;
};

void PrintTo(const DesktopCase& c, std::ostream* os)
{
    *os << c.name;
}

class X11DesktopGestures : public X11EndToEnd, public ::testing::WithParamInterface<DesktopCase> {
protected:
    void SetUp() override
    {
        X11EndToEnd::SetUp();
        if (IsSkipped())
            return;
        // A platform built under the chosen desktop; no settings file in test mode.
        QStandardPaths::setTestModeEnabled(true);
        qputenv("XDG_CURRENT_DESKTOP", GetParam().xdgCurrentDesktop);
        auto platform = platform::createX11Platform();
        qunsetenv("XDG_CURRENT_DESKTOP");
        ASSERT_TRUE(platform);
        ASSERT_TRUE(platform->desktop);
        auto ownSleeper = std::make_unique<platform::sim::SimSleeper>();
        sleeper = ownSleeper.get();
        platform->sleeper = std::move(ownSleeper);
        plugin = std::make_unique<tavrix::test::PluginHarness>(std::move(platform));
    }

    // The keys that reached the focused window as (press?, keysym) pairs.
    std::vector<std::pair<bool, KeySym>> keysAfter(const std::string& method, const EncodableValue& arguments)
    {
        const Window w = openWindow(KeyPressMask | KeyReleaseMask);
        pendingEvents();
        EXPECT_TRUE(call(method, arguments).isSuccess());
        std::vector<std::pair<bool, KeySym>> keys;
        for (XEvent& e : pendingEvents())
            if (e.type == KeyPress || e.type == KeyRelease)
                keys.emplace_back(e.type == KeyPress, XLookupKeysym(&e.xkey, 0));
        XDestroyWindow(observer, w);
        return keys;
    }

    static std::vector<std::pair<bool, KeySym>> chord(const std::vector<KeySym>& keys)
    {
        std::vector<std::pair<bool, KeySym>> out;
        for (KeySym k : keys)
            out.emplace_back(true, k);
        for (auto it = keys.rbegin(); it != keys.rend(); ++it)
            out.emplace_back(false, *it);
        return out;
    }

    static EncodableValue segment(double fromX, double fromY, double toX, double toY, double seconds)
    {
        return EncodableValue(
            EncodableMap{{"startX", fromX}, {"startY", fromY}, {"endX", toX}, {"endY", toY}, {"duration", seconds}});
    }

    platform::sim::SimSleeper* sleeper = nullptr;
};

TEST_P(X11DesktopGestures, ThreeFingerSwipesPressTheDesktopsChordsWithoutPausing)
{
    const DesktopCase& c = GetParam();
    EXPECT_EQ(keysAfter("simulateThreeFingerPan", segment(500, 300, 200, 300, 0.8)), chord(c.left));
    EXPECT_EQ(keysAfter("simulateThreeFingerPan", segment(200, 300, 500, 300, 0.8)), chord(c.right));
    EXPECT_EQ(keysAfter("simulateMissionControlAdvanced", EncodableValue()), chord(c.up));
    EXPECT_TRUE(sleeper->pauses().empty());
    // Escape still closes the overview.
    EXPECT_EQ(
        keysAfter("simulateKeyPress", EncodableValue(EncodableMap{{"keyCode", 53}, {"modifiers", EncodableList{}}})),
        chord({XK_Escape}));
}

TEST_P(X11DesktopGestures, FourAndFiveFingerPansPostNothingAndReturnWithoutSleeping)
{
    EXPECT_TRUE(keysAfter("simulateFourFingerPan", segment(500, 300, 650, 300, 0.5)).empty());
    EXPECT_TRUE(keysAfter("simulateFiveFingerPan", segment(500, 300, 500, 400, 0.5)).empty());
    EXPECT_TRUE(sleeper->pauses().empty()) << "the plugin's thread must not sleep through a pan it cannot make";
    EXPECT_EQ(pointer().mask & (Button1Mask | Button2Mask | Button3Mask), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, X11DesktopGestures,
    ::testing::Values(
        DesktopCase{"GNOME", "ubuntu:GNOME", {XK_Super_L, XK_Page_Down}, {XK_Super_L, XK_Page_Up}, {XK_Super_L}},
        DesktopCase{"KDE",
                    "KDE",
                    {XK_Control_L, XK_Super_L, XK_Right},
                    {XK_Control_L, XK_Super_L, XK_Left},
                    {XK_Super_L, XK_w}}),
    [](const auto& info) { return std::string(info.param.name); });

// Under Wayland the X server is XWayland: the notice comes once, and a
// resolution change that works on plain X is refused there.
TEST_F(X11EndToEnd, UnderWaylandTheNoticeComesOnceAndDisplayChangesAreRefused)
{
    const EncodableValue mainId = call("getMainDisplayId").value();
    const EncodableValue current =
        call("getDisplayResolution", EncodableValue(EncodableMap{{"displayId", mainId}})).value();
    const auto* mode = current.toMap();
    ASSERT_TRUE(mode);
    auto sameMode = [&] {
        return EncodableValue(EncodableMap{{"displayId", mainId},
                                           {"width", int64_t(*mode->find("width")->toDouble())},
                                           {"height", int64_t(*mode->find("height")->toDouble())}});
    };
    ASSERT_EQ(call("setDisplayResolution", sameMode()).value(), EncodableValue(true)) << "plain X applies the mode";

    const QByteArray previous = qgetenv("XDG_SESSION_TYPE");
    qputenv("XDG_SESSION_TYPE", "wayland");
    std::vector<QString> lines;
    {
        input_relay::ScopedPluginLogCapture capture([&lines](const QString& line) { lines.push_back(line); });
        const auto first = platform::createPlatform("x11");
        const auto second = platform::createPlatform("x11");
        EXPECT_EQ(first->name, "x11") << "XWayland is still an X server";
        EXPECT_EQ(call("setDisplayResolution", sameMode()).value(), EncodableValue(false));
        EXPECT_EQ(call("setMainDisplay", EncodableValue(EncodableMap{{"displayId", mainId}})).value(),
                  EncodableValue(true))
            << "nothing to change is still done";
    }
    qputenv("XDG_SESSION_TYPE", previous);
    const auto notices = std::count_if(lines.begin(), lines.end(), [](const QString& l) {
        return l.contains(QLatin1String("Wayland session: TAVRIX reaches only XWayland"));
    });
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const QString& l) { return l.contains(QLatin1String("refused under Wayland")); }));
}

TEST_F(X11EndToEnd, PlatformChoiceFindsTheServer)
{
    const auto platform = platform::createPlatform("x11");
    EXPECT_EQ(platform->name, "x11");
    EXPECT_TRUE(platform->workspace->isAccessibilityTrusted());
}

}  // namespace
