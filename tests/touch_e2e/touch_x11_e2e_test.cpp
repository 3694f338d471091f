// End to end on a real X server: the unmodified TAVRIX (X11 backend) reads
// the simulated monitor through the hidapi stand-in; a tap, a drag and a
// two-finger scroll played by the simulator must show up as pointer position,
// button and wheel events on that server. Real time is unavoidable here:
// every wait is a bounded poll for the expected outcome.

#include "tests/support/x_test_server.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cmath>
#include <vector>

using tavrix::test::touchMonitorEdid;
using tavrix::test::XTestServer;

namespace {

struct ButtonEvent {
    bool press;
    unsigned button;
    int x, y;
};

// Sees every pointer event on the server through a window over the whole screen.
class EventWatcher {
public:
    explicit EventWatcher(Display* display) : m_display(display)
    {
        const int screen = DefaultScreen(display);
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.event_mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
        // As large as the screen can grow: the connection's idea of the
        // screen size predates the outputs the test added.
        m_window = XCreateWindow(display, RootWindow(display, screen), 0, 0, 8192, 4096, 0, CopyFromParent, InputOnly,
                                 CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
        XMapRaised(display, m_window);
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
                    buttons.push_back({e.type == ButtonPress, e.xbutton.button, e.xbutton.x_root, e.xbutton.y_root});
                else if (e.type == MotionNotify)
                    ++motions;
            }
            if (done())
                return true;
            QThread::msleep(10);
        }
        return done();
    }

    std::vector<ButtonEvent> buttons;
    int motions = 0;

private:
    Display* m_display;
    Window m_window = 0;
};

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
        if (!QFile::exists(TAVRIX_BINARY) || !QFile::exists(MONITOR_SIM_BINARY))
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
        for (QProcess* p : {&tavrix, &simulator}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(5000))
                p->kill();
            p->waitForFinished();
        }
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

    void startTavrix()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", QString::fromLatin1(server.display()));
        env.insert("TAVRIX_PLATFORM", "x11");
        env.insert("QT_QPA_PLATFORM", "offscreen");  // the window stays off the X server under test
        env.insert("LD_LIBRARY_PATH", MONITOR_SIM_LIB_DIR);
        env.insert("TAVRIX_MONITOR_SIM", socketPath());
        env.insert("HOME", dir.filePath("home"));
        env.insert("XDG_CONFIG_HOME", dir.filePath("home/.config"));
        // stdbuf preloads a library; a sanitizer build must accept that.
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
        tavrix.setProcessEnvironment(env);
        tavrix.setProcessChannelMode(QProcess::MergedChannels);
        tavrix.start("stdbuf", {"-oL", "-eL", TAVRIX_BINARY});
        ASSERT_TRUE(tavrix.waitForStarted(10000));
        if (!waitForOutput("HID设备连接成功", 30000))
            FAIL() << "the touch service did not connect to the simulated monitor:\n"
                   << tavrixOutput.right(4000).toStdString();
        // The display list is read before connecting; give the change
        // monitoring a moment to settle before the gestures start.
        waitForOutput("显示器轮询策略已启动", 10000);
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

}  // namespace
