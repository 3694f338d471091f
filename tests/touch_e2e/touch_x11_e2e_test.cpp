// End to end on a real X server, driven like a user: the unmodified TAVRIX
// (X11 backend, its real window on the server) reads the simulated monitor
// through the hidapi stand-in. Gestures played by the simulator must show up
// as pointer, button and wheel events on the server; clicks and drags made
// with XTest on the window must reach the monitor as its settings; an unplug
// and replug reconnects; a second launch hands over to the first. Real time
// is unavoidable here: every wait is a bounded poll for the expected outcome.

#include "tests/support/child_process.h"
#include "tests/support/x_test_server.h"
#include "tests/support/x_window_driver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using tavrix::test::endChildProcess;
using tavrix::test::touchMonitorEdid;
using tavrix::test::XTestServer;
using tavrix::test::XWindowDriver;

namespace {

struct ButtonEvent {
    bool press;
    unsigned button;
    int x, y;
    unsigned state;  // the modifiers held
};

// Sees every pointer event on the server through a window over the whole screen.
class EventWatcher {
public:
    explicit EventWatcher(Display* display) : m_display(display)
    {
        const int screen = DefaultScreen(display);
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.event_mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask;
        // As large as the screen can grow: the connection's idea of the
        // screen size predates the outputs the test added.
        m_window = XCreateWindow(display, RootWindow(display, screen), 0, 0, 8192, 4096, 0, CopyFromParent, InputOnly,
                                 CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
        XMapRaised(display, m_window);
        XSync(display, False);
        // Keys go to the focused window: this one, as a desktop's would.
        XSetInputFocus(display, m_window, RevertToPointerRoot, CurrentTime);
        XSync(display, False);
    }
    ~EventWatcher() { XDestroyWindow(m_display, m_window); }

    // Collects events until `done` holds or the time is up.
    template <typename Done>
    bool collectUntil(Done done, int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            while (XPending(m_display)) {
                XEvent e;
                XNextEvent(m_display, &e);
                if (e.type == ButtonPress || e.type == ButtonRelease)
                    buttons.push_back(
                        {e.type == ButtonPress, e.xbutton.button, e.xbutton.x_root, e.xbutton.y_root, e.xbutton.state});
                else if (e.type == MotionNotify)
                    ++motions;
                else if (e.type == KeyPress || e.type == KeyRelease)
                    keys.emplace_back(e.type == KeyPress, XLookupKeysym(&e.xkey, 0));
            }
            if (done())
                return true;
            QThread::msleep(10);
        }
        return done();
    }

    std::vector<ButtonEvent> buttons;
    std::vector<std::pair<bool, KeySym>> keys;  // (pressed?, keysym)
    int motions = 0;

private:
    Display* m_display;
    Window m_window = 0;
};

// The TAVRIX under test: the build tree's, or an installed copy named by
// TAVRIX_E2E_BINARY (the install test runs these cases against its staging).
QString tavrixBinary()
{
    return qEnvironmentVariable("TAVRIX_E2E_BINARY", QStringLiteral(TAVRIX_BINARY));
}

class TouchEndToEnd : public testing::Test {
protected:
    XTestServer server;
    QTemporaryDir dir;
    Display* observer = nullptr;
    QProcess simulator;
    QProcess tavrix;
    QByteArray tavrixOutput;
    // Where the touch monitor's display lies in the global space.
    double targetX = 0, targetY = 0, targetWidth = 0, targetHeight = 0;

    void SetUp() override
    {
        if (!QFile::exists(tavrixBinary()) || !QFile::exists(MONITOR_SIM_BINARY))
            GTEST_SKIP() << "TAVRIX or monitor-sim is not built";
        if (QStandardPaths::findExecutable("stdbuf").isEmpty())
            GTEST_SKIP() << "stdbuf is needed to read TAVRIX's console lines as they come";
        ASSERT_TRUE(dir.isValid());
        if (!server.start({.xvfbScreen = QSize(1920, 1200)}))
            GTEST_SKIP() << "no X server can be started here";
        observer = XOpenDisplay(server.display().constData());
        ASSERT_NE(observer, nullptr);
        placeTouchDisplay();
        startSimulator();
        startTavrix();
    }

    void TearDown() override
    {
        endChildProcess(tavrix);
        endChildProcess(simulator);
        if (observer)
            XCloseDisplay(observer);
    }

    // Dummy Xorg: a second output right of the first, 1920x1200, with the
    // monitor's EDID. Xvfb: the one screen is all there is (no EDID, so the
    // service has no target and maps every touch to the origin).
    void placeTouchDisplay()
    {
        if (!server.multiOutput())
            return;
        ASSERT_TRUE(server.xrandr({"--output", "DUMMY0", "--mode", "1920x1080"}));
        ASSERT_TRUE(server.xrandr({"--addmode", "DUMMY1", "1920x1200"}));
        ASSERT_TRUE(server.xrandr({"--addmode", "DUMMY1", "1280x800"}));
        ASSERT_TRUE(server.xrandr({"--output", "DUMMY1", "--mode", "1920x1200", "--right-of", "DUMMY0"}));
        ASSERT_TRUE(server.writeEdid("DUMMY1", touchMonitorEdid()));
        targetX = 1920;
        targetWidth = 1920;
        targetHeight = 1200;
    }

    QString socketPath() const { return dir.filePath("monitor.sock"); }

    int simulatorCommand(const QStringList& arguments)
    {
        QProcess client;
        client.start(MONITOR_SIM_BINARY, QStringList{"--socket", socketPath()} + arguments);
        if (!client.waitForFinished(30000))
            return -1;
        return client.exitCode();
    }

    void startSimulator()
    {
        simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        simulator.start(MONITOR_SIM_BINARY, {"serve", "--socket", socketPath()});
        ASSERT_TRUE(simulator.waitForStarted(5000));
        QDeadlineTimer deadline(10000);
        while (!QFile::exists(socketPath()) && !deadline.hasExpired())
            QThread::msleep(20);
        ASSERT_TRUE(QFile::exists(socketPath())) << "the simulator did not open its socket";
        ASSERT_EQ(simulatorCommand({"plug"}), 0);
    }

    QProcessEnvironment tavrixEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", QString::fromLatin1(server.display()));
        env.insert("TAVRIX_PLATFORM", "x11");
        // The real window on the server under test, drawn without a GPU.
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("QT_QUICK_BACKEND", "software");
        env.insert("LD_LIBRARY_PATH", MONITOR_SIM_LIB_DIR);
        env.insert("TAVRIX_MONITOR_SIM", socketPath());
        env.insert("HOME", dir.filePath("home"));
        env.insert("XDG_CONFIG_HOME", dir.filePath("home/.config"));
        env.insert("XDG_DATA_HOME", dir.filePath("home/.local/share"));
        env.insert("XDG_STATE_HOME", dir.filePath("home/.local/state"));
        env.insert("XDG_CACHE_HOME", dir.filePath("home/.cache"));
        env.insert("XDG_RUNTIME_DIR", dir.filePath("run"));
        env.insert("LANG", "en_US.UTF-8");
        // The desktop whose shortcuts the three-finger swipes press.
        env.insert("XDG_CURRENT_DESKTOP", "GNOME");
        env.insert("LANGUAGE", "en_US");
        // stdbuf preloads a library; a sanitizer build must accept that.
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
        return env;
    }

    void startTavrix()
    {
        QDir().mkpath(dir.filePath("run"));
        QFile::setPermissions(dir.filePath("run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        tavrix.setProcessEnvironment(tavrixEnvironment());
        tavrix.setProcessChannelMode(QProcess::MergedChannels);
        tavrix.start("stdbuf", {"-oL", "-eL", tavrixBinary()});
        ASSERT_TRUE(tavrix.waitForStarted(10000));
        if (!waitForOutput("HID设备连接成功", 30000))
            FAIL() << "the touch service did not connect to the simulated monitor:\n"
                   << tavrixOutput.right(4000).toStdString();
        // The display list is read before connecting; give the change
        // monitoring a moment to settle before the gestures start.
        waitForOutput("显示器轮询策略已启动", 10000);
    }

    // TAVRIX's top-level window on the server; 0 when it did not show.
    Window tavrixWindow()
    {
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            Window root, parent, *children = nullptr;
            unsigned count = 0;
            XQueryTree(observer, DefaultRootWindow(observer), &root, &parent, &children, &count);
            Window found = 0;
            for (unsigned i = 0; i < count && !found; ++i) {
                char* name = nullptr;
                XWindowAttributes attributes;
                if (XFetchName(observer, children[i], &name) && name && QByteArray(name).toUpper().contains("TAVRIX")
                    && XGetWindowAttributes(observer, children[i], &attributes) && attributes.map_state == IsViewable)
                    found = children[i];
                if (name)
                    XFree(name);
            }
            if (children)
                XFree(children);
            if (found)
                return found;
            QThread::msleep(50);
        }
        return 0;
    }

    // One value of the monitor's OSD settings, as the simulator holds it.
    int osdValue(const char* key)
    {
        QProcess client;
        client.start(MONITOR_SIM_BINARY, {"--socket", socketPath(), "osd"});
        client.waitForFinished(10000);
        return QJsonDocument::fromJson(client.readAllStandardOutput()).object().value(key).toInt(-1);
    }

    // Whether a line reached TAVRIX's file log (written by a worker: polled).
    bool waitForLogLine(const QByteArray& line)
    {
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            QDirIterator logs(dir.filePath("home"), {"log_*.log"}, QDir::Files, QDirIterator::Subdirectories);
            while (logs.hasNext()) {
                QFile file(logs.next());
                if (file.open(QIODevice::ReadOnly) && file.readAll().contains(line))
                    return true;
            }
            // Keep reading TAVRIX's console meanwhile: a full pipe would
            // stop it at its next line.
            tavrix.waitForReadyRead(50);
            tavrixOutput += tavrix.readAll();
        }
        return false;
    }

    bool waitForOsd(const char* key, int value)
    {
        QDeadlineTimer deadline(10000);
        while (osdValue(key) != value) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(50);
        }
        return true;
    }

    bool waitForOutput(const QByteArray& needle, int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!tavrixOutput.contains(needle) && !deadline.hasExpired()) {
            if (tavrix.state() == QProcess::NotRunning)
                break;
            tavrix.waitForReadyRead(100);
            tavrixOutput += tavrix.readAll();
        }
        tavrixOutput += tavrix.readAll();
        return tavrixOutput.contains(needle);
    }

    // TAVRIX's console so far (for failure messages).
    std::string recentOutput(int bytes = 3000)
    {
        tavrix.waitForReadyRead(200);
        tavrixOutput += tavrix.readAll();
        return tavrixOutput.right(bytes).toStdString();
    }

    QPoint pointer() const
    {
        Window root, child;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned mask = 0;
        XQueryPointer(observer, DefaultRootWindow(observer), &root, &child, &rx, &ry, &wx, &wy, &mask);
        return {rx, ry};
    }

    // Where a panel position lands (rotation 0, the target not the main display).
    QPoint screenOf(int tx, int ty) const
    {
        return QPoint(int(std::lround(targetX + tx * targetWidth / 4096.0)),
                      int(std::lround(targetY + ty * targetHeight / 4096.0)));
    }

    void play(const char* script)
    {
        ASSERT_EQ(simulatorCommand({"play", QStringLiteral(GESTURE_DIR "/") + script}), 0) << script;
    }

    static int count(const std::vector<ButtonEvent>& events, bool press, unsigned button)
    {
        int n = 0;
        for (const auto& e : events)
            n += (e.press == press && e.button == button) ? 1 : 0;
        return n;
    }
};

void expectNear(const QPoint& actual, const QPoint& expected, const char* what)
{
    EXPECT_LE(std::abs(actual.x() - expected.x()), 1) << what << ": x " << actual.x() << " vs " << expected.x();
    EXPECT_LE(std::abs(actual.y() - expected.y()), 1) << what << ": y " << actual.y() << " vs " << expected.y();
}

TEST_F(TouchEndToEnd, TapDragAndTwoFingerScrollReachTheXServer)
{
    if (!server.multiOutput())
        GTEST_SKIP() << "one screen only (Xvfb): the monitor's display cannot be identified";
    EventWatcher watcher(observer);

    // Tap in the middle of the panel: one left click at the middle of the monitor's display.
    play("tap.txt");
    ASSERT_TRUE(waitForOutput("单击手势执行完成", 5000)) << recentOutput();
    ASSERT_TRUE(watcher.collectUntil([&] { return count(watcher.buttons, false, 1) >= 1; }, 5000)) << recentOutput();
    ASSERT_EQ(watcher.buttons.size(), 2u);
    EXPECT_TRUE(watcher.buttons[0].press);
    expectNear({watcher.buttons[0].x, watcher.buttons[0].y}, screenOf(2048, 2048), "tap press");
    expectNear({watcher.buttons[1].x, watcher.buttons[1].y}, screenOf(2048, 2048), "tap release");
    expectNear(pointer(), screenOf(2048, 2048), "pointer after the tap");

    // Drag: button down where the finger first touched, up where it lifted.
    watcher.buttons.clear();
    watcher.motions = 0;
    play("drag.txt");
    ASSERT_TRUE(watcher.collectUntil([&] { return count(watcher.buttons, false, 1) >= 1; }, 5000)) << recentOutput();
    ASSERT_GE(watcher.buttons.size(), 2u);
    EXPECT_TRUE(watcher.buttons.front().press);
    EXPECT_EQ(watcher.buttons.front().button, 1u);
    expectNear({watcher.buttons.front().x, watcher.buttons.front().y}, screenOf(1000, 1500), "drag start");
    expectNear({watcher.buttons.back().x, watcher.buttons.back().y}, screenOf(2500, 1500), "drag end");
    EXPECT_GT(watcher.motions, 5) << "the pointer followed the finger";

    // Two fingers moving up: wheel-up clicks (button 4) at the fingers' centre.
    watcher.buttons.clear();
    play("two-finger-scroll.txt");
    ASSERT_TRUE(watcher.collectUntil([&] { return count(watcher.buttons, true, 4) >= 1; }, 5000)) << recentOutput();
    EXPECT_EQ(count(watcher.buttons, true, 5), 0) << "no wheel-down";
    EXPECT_EQ(count(watcher.buttons, true, 1), 0) << "no left button";
    for (const auto& e : watcher.buttons)
        EXPECT_NEAR(e.x, screenOf(2048, 0).x(), 1);
}

// A double tap is two clicks in place, a two-finger tap a right click, and
// spreading two fingers zooms: the wheel turned with Control held.
TEST_F(TouchEndToEnd, DoubleTapTwoFingerTapAndPinchReachTheXServer)
{
    if (!server.multiOutput())
        GTEST_SKIP() << "one screen only (Xvfb): the monitor's display cannot be identified";
    EventWatcher watcher(observer);

    play("double-tap.txt");
    ASSERT_TRUE(watcher.collectUntil([&] { return count(watcher.buttons, false, 1) >= 2; }, 5000)) << recentOutput();
    EXPECT_EQ(count(watcher.buttons, true, 1), 2);
    for (const auto& e : watcher.buttons)  // the two taps land 5 panel units (2.3 pixels) apart
        EXPECT_LE((QPoint(e.x, e.y) - screenOf(2048, 2048)).manhattanLength(), 4) << e.x << "," << e.y;

    watcher.buttons.clear();
    play("two-finger-tap.txt");
    ASSERT_TRUE(watcher.collectUntil([&] { return count(watcher.buttons, false, 3) >= 1; }, 5000)) << recentOutput();
    EXPECT_EQ(count(watcher.buttons, true, 3), 1);
    EXPECT_EQ(count(watcher.buttons, true, 1), 0) << "no left click for two fingers";

    watcher.buttons.clear();
    play("pinch.txt");
    ASSERT_TRUE(watcher.collectUntil([&] { return count(watcher.buttons, true, 4) >= 1; }, 5000)) << recentOutput();
    watcher.collectUntil([] { return false; }, 300);  // the rest of the zoom steps
    EXPECT_EQ(count(watcher.buttons, true, 5), 0) << "spreading zooms in only";
    for (const auto& e : watcher.buttons)
        if (e.press && e.button == 4)
            EXPECT_TRUE(e.state & ControlMask) << "a zoom step without Control";
}

// Three-finger swipes press the desktop's shortcuts (GNOME's here): to the
// left the next workspace, to the right the previous one, up the overview.
TEST_F(TouchEndToEnd, ThreeFingerSwipesPressTheDesktopsShortcuts)
{
    if (!server.multiOutput())
        GTEST_SKIP() << "one screen only (Xvfb): the monitor's display cannot be identified";
    using Keys = std::vector<std::pair<bool, KeySym>>;
    auto chord = [](std::vector<KeySym> held) {
        Keys out;
        for (KeySym k : held)
            out.emplace_back(true, k);
        for (auto it = held.rbegin(); it != held.rend(); ++it)
            out.emplace_back(false, *it);
        return out;
    };
    const struct {
        const char* script;
        Keys expected;
    } cases[] = {
        {"three-finger-swipe-left.txt", chord({XK_Super_L, XK_Page_Down})},
        {"three-finger-swipe-right.txt", chord({XK_Super_L, XK_Page_Up})},
        {"three-finger-swipe-up.txt", chord({XK_Super_L})},
    };
    for (const auto& c : cases) {
        EventWatcher watcher(observer);
        // Swipes right after one another are ignored for a moment: swiped
        // again, as a user would, until one counts.
        for (int attempt = 0; attempt < 5 && watcher.keys.empty(); ++attempt) {
            play(c.script);
            watcher.collectUntil([&] { return watcher.keys.size() >= c.expected.size(); }, 1000);
        }
        watcher.collectUntil([] { return false; }, 200);  // nothing more follows
        EXPECT_EQ(watcher.keys, c.expected) << c.script << "\n" << recentOutput(1500);
        EXPECT_TRUE(watcher.buttons.empty()) << c.script << ": no clicks";
    }
}

// The scene tiles and the brightness slider, clicked and dragged on the real
// window, reach the monitor.
TEST_F(TouchEndToEnd, ClicksOnTheWindowChangeTheMonitorsSettings)
{
    const Window window = tavrixWindow();
    ASSERT_NE(window, 0u) << "TAVRIX's window did not show:\n" << recentOutput();
    const XWindowDriver user(observer, window);
    user.click(120, 173);  // "Monitor settings" in the navigation
    ASSERT_TRUE(waitForOsd("brightness", 50));
    // The page shows the monitor's own state once it has read it: the
    // selected scene tile turns from grey to the accent, as the user sees.
    ASSERT_TRUE(user.waitForPixel(QRectF(310, 152, 1, 1), XWindowDriver::isAccent))
        << "the monitor page did not show the monitor's state";

    // Drag the brightness thumb from 50 % to the right end of its track.
    user.moveTo(528, 296);
    user.button(true);
    for (int x = 540; x <= 660; x += 10)
        user.moveTo(x, 296);
    user.button(false);
    EXPECT_TRUE(waitForOsd("brightness", 100)) << "brightness " << osdValue("brightness") << "\n" << recentOutput();

    user.click(749, 201);  // the "Movie" scene tile
    EXPECT_TRUE(waitForOsd("sceneMode", 3)) << "scene " << osdValue("sceneMode") << "\n" << recentOutput();
}

// Unplugging the monitor and plugging it back reconnects touch and the OSD,
// and the window says so with its toast.
TEST_F(TouchEndToEnd, UnplugAndReplugReconnectsTouchAndTheOsd)
{
    if (!server.multiOutput())
        GTEST_SKIP() << "one screen only (Xvfb): the monitor's display cannot be identified";
    const Window window = tavrixWindow();
    ASSERT_NE(window, 0u) << "TAVRIX's window did not show:\n" << recentOutput();
    const XWindowDriver user(observer, window);
    // Where the toast shows: top centre, over the page.
    const QRectF toastArea(400, 56, 400, 60);
    ASSERT_FALSE(user.waitForPixel(toastArea, XWindowDriver::isSuccessGreen, 0)) << "a toast before the replug";

    const int connections = tavrixOutput.count("HID设备连接成功");
    ASSERT_EQ(simulatorCommand({"unplug"}), 0);
    ASSERT_TRUE(waitForOutput("HID设备已断开连接", 10000)) << recentOutput();
    ASSERT_EQ(simulatorCommand({"plug"}), 0);
    // The toast lasts three seconds: looked for while the reconnection is on its way.
    EXPECT_TRUE(user.waitForPixel(toastArea, XWindowDriver::isSuccessGreen, 30000))
        << "no toast on the window after the replug (" << user.saveForDiagnosis("tavrix-e2e-replug").toStdString()
        << ")\n"
        << recentOutput();
    QDeadlineTimer deadline(30000);
    while (tavrixOutput.count("HID设备连接成功") <= connections && !deadline.hasExpired())
        waitForOutput("HID设备连接成功\n\n", 200);
    ASSERT_GT(tavrixOutput.count("HID设备连接成功"), connections) << recentOutput();

    EventWatcher watcher(observer);
    play("tap.txt");
    EXPECT_TRUE(watcher.collectUntil([&] { return count(watcher.buttons, false, 1) >= 1; }, 10000))
        << "a tap after the replug clicks again\n"
        << recentOutput();
    ASSERT_EQ(simulatorCommand({"unplug"}), 0);  // the OSD side closed its handle too
    ASSERT_TRUE(waitForOutput("HID设备已断开连接", 10000));
}

// A resolution picked on the system display page is the X server's mode.
TEST_F(TouchEndToEnd, AResolutionChosenOnTheSystemDisplayPageIsTheServersMode)
{
    if (!server.multiOutput())
        GTEST_SKIP() << "one screen only (Xvfb): no second output to change";
    const Window window = tavrixWindow();
    ASSERT_NE(window, 0u) << "TAVRIX's window did not show:\n" << recentOutput();
    const XWindowDriver user(observer, window);
    auto diagnosis = [&] { return user.saveForDiagnosis("tavrix-e2e-resolution").toStdString(); };

    // The touch monitor's display is the right one in the layout picture;
    // a click selects it, and it turns to the accent.
    ASSERT_TRUE(user.waitForPixel(QRectF(400, 286, 1, 1), XWindowDriver::isAccent)) << "no layout: " << diagnosis();
    user.click(924, 286);
    ASSERT_TRUE(user.waitForPixel(QRectF(924, 286, 1, 1), XWindowDriver::isAccent))
        << "the touch display was not selected: " << diagnosis() << "\n"
        << recentOutput(6000);

    // Its modes are read: the resolution reads "1920 × 1200 (Default)", a
    // wider button, whose arrow is then further right.
    ASSERT_TRUE(user.waitForPixel(QRectF(626, 592, 20, 16), [](const QColor& c) { return c.red() < 200; }))
        << "the touch display's resolution did not show: " << diagnosis();
    // Open the resolution menu: it opens below its button, the display's
    // two modes largest first, sliding into place. The second entry is
    // under the pointer all along that slide: clicked once it shows grey.
    user.click(450, 600);
    int nudge = 0;
    const bool settled = user.waitForPixel(
        QRectF(590, 658, 1, 1),
        [](const QColor& c) { return std::abs(c.red() - 0xF5) <= 3 && std::abs(c.blue() - 0xFA) <= 3; }, 10000,
        [&] { user.moveTo(590 + (nudge++ % 2), 658); });
    ASSERT_TRUE(settled) << "the resolution menu did not open: " << diagnosis() << "\n" << recentOutput(8000);
    user.click(590, 658);

    QByteArray listing;
    QDeadlineTimer deadline(15000);
    while (!listing.contains("DUMMY1 disconnected 1280x800+") && !deadline.hasExpired()) {
        QThread::msleep(100);
        ASSERT_TRUE(server.xrandr({"--current"}, &listing));
    }
    EXPECT_TRUE(listing.contains("DUMMY1 disconnected 1280x800+")) << listing.left(3000).toStdString() << "\n"
                                                                   << diagnosis() << "\n"
                                                                   << recentOutput();
    EXPECT_TRUE(listing.contains("DUMMY0 connected primary 1920x1080+0+0")) << "the other display kept its mode";
    // The display services it loads beside itself were there: its own
    // permission check read them.
    EXPECT_TRUE(waitForOutput("系统权限检查", 10000)) << recentOutput();
    tavrixOutput += tavrix.readAll();
    EXPECT_FALSE(tavrixOutput.contains("无法加载系统库")) << recentOutput();
    EXPECT_FALSE(tavrixOutput.contains("AXIsProcessTrusted 不可用")) << recentOutput();
}

// Starting TAVRIX a second time brings the running copy forward and ends at once.
TEST_F(TouchEndToEnd, ASecondLaunchEndsAtOnceAndAsksTheFirstToShow)
{
    QProcess second;
    second.setProcessEnvironment(tavrixEnvironment());
    second.start(tavrixBinary(), {});
    // The first copy's console is read meanwhile, so that it never waits on a full pipe.
    QDeadlineTimer deadline(15000);
    while (!second.waitForFinished(50) && !deadline.hasExpired())
        tavrixOutput += tavrix.readAll();
    ASSERT_EQ(second.state(), QProcess::NotRunning);
    EXPECT_EQ(second.exitCode(), 0);
    const QByteArray said = second.readAllStandardOutput() + second.readAllStandardError();
    EXPECT_TRUE(said.contains("already running")) << said.toStdString();
    EXPECT_TRUE(waitForLogLine("另一个副本请求显示窗口")) << "the first copy's console:\n" << recentOutput();
    EXPECT_EQ(tavrix.state(), QProcess::Running);
}

// A logout: the X server ends under the running program, connected to the
// monitor with its touch service and plugins at work. It must end by itself,
// with the exit code for a lost X server, never by a signal (a crash at exit).
TEST_F(TouchEndToEnd, TheXServerEndingUnderItEndsTavrixCleanly)
{
    // The test's own connection goes first: Xlib would end this process too.
    XCloseDisplay(observer);
    observer = nullptr;
    server.stop();

    QDeadlineTimer deadline(20000);
    while (!tavrix.waitForFinished(50) && !deadline.hasExpired())
        tavrixOutput += tavrix.readAll();
    tavrixOutput += tavrix.readAll();
    ASSERT_EQ(tavrix.state(), QProcess::NotRunning) << "still running without its X server:\n" << recentOutput();
    EXPECT_EQ(tavrix.exitStatus(), QProcess::NormalExit) << "ended by a signal:\n" << recentOutput();
    EXPECT_EQ(tavrix.exitCode(), 1) << recentOutput();
    EXPECT_FALSE(tavrixOutput.contains("ERROR: AddressSanitizer")) << recentOutput();
}

}  // namespace
