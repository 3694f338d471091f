// Touch to X event: how long after the simulated monitor sends a touch report
// an X client sees what TAVRIX made of it, against XTest events sent straight
// to the same server and seen by the same listener (the floor: TAVRIX itself
// posts its events through XTest).
//
// The real TAVRIX (X11 backend, its window on the server) runs on Xorg with
// the dummy driver, the touch monitor's display (with its EDID) right of the
// main one. `monitor-sim play --timestamps` plays a script of taps and prints
// when each report went out; an XInput2 listener stamps the raw events on
// receipt; both read CLOCK_MONOTONIC. Per tap:
//   touch down -> pointer motion: the first report to the pointer moving there;
//   lift -> button press: the release report to the click, which the tap
//     recogniser confirms 150 ms after the lift (a second tap could still
//     make it a double click), so that wait is part of this figure.
// Taps alternate between two points far apart, 600 ms after the last lift:
// never a double tap, and every touch moves the pointer.
//   touch_latency [--taps N]
// Exit code 77 when no Xorg with the dummy driver can run here.

#include "bench/sample_stats.h"
#include "bench/xi_raw_listener.h"
#include "tests/support/child_process.h"
#include "tests/support/x_test_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <optional>
#include <vector>

using namespace tavrix;
using bench::XiRawListener;

namespace {

constexpr int kSkipped = 77;
constexpr int kHoldMs = 40;              // well under the recogniser's 200 ms for a click
constexpr int kTapGapMs = 600;           // over its 300 ms for a double tap, and the 150 ms confirmation
constexpr int kTouchX[] = {1024, 3072};  // panel units, 2048 apart
constexpr int kTouchY = 2048;

struct Tap {
    long long downNs = 0;
    long long liftNs = 0;
};

struct Latencies {
    std::vector<double> motionMs, pressMs;
    int missing = 0;  // touches, lifts or injections after which no event was seen
};

// The point of the touch display (1920x1200, the rightmost) that a touch at
// panel position (touchX, kTouchY) lands on.
QPoint screenPoint(const test::XTestServer& server, int touchX)
{
    Display* x = XOpenDisplay(server.display().constData());
    int left = 0;
    if (x) {
        left = DisplayWidth(x, DefaultScreen(x)) - 1920;
        XCloseDisplay(x);
    }
    return QPoint(left + touchX * 1920 / 4096, kTouchY * 1200 / 4096);
}

bool waitForLine(const QString& logPath, const QByteArray& needle, const QProcess& tavrix, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && tavrix.state() == QProcess::Running) {
        QFile log(logPath);
        if (log.open(QIODevice::ReadOnly) && log.readAll().contains(needle))
            return true;
        QThread::msleep(100);
    }
    return false;
}

// The simulator and TAVRIX, ended on every way out.
struct Children {
    QProcess simulator;
    QProcess tavrix;

    ~Children()
    {
        tavrix::test::endChildProcess(tavrix);
        tavrix::test::endChildProcess(simulator);
    }
};

QString tapScript(int taps)
{
    QString script = QStringLiteral("# taps alternating between two points, %1 ms apart\n").arg(kTapGapMs);
    for (int i = 0; i < taps; ++i) {
        for (int t = 0; t < kHoldMs; t += 8)
            script += QStringLiteral("touch %1,%2\nwait 8\n").arg(kTouchX[i % 2]).arg(kTouchY);
        script += QStringLiteral("release\nwait %1\n").arg(kTapGapMs);
    }
    return script;
}

// "12.345678901 touch 1024,2048" / "... release" lines: one Tap per touch
// that a release ends.
std::vector<Tap> parseTimestamps(const QByteArray& output)
{
    std::vector<Tap> taps;
    long long down = -1;  // the first report of the touch under way, if any
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() < 2)
            continue;
        const QList<QByteArray> parts = words[0].split('.');
        if (parts.size() != 2)
            continue;
        const long long ns = parts[0].toLongLong() * 1000000000LL + parts[1].toLongLong();
        if (words[1] == "touch" && down < 0)
            down = ns;
        else if (words[1] == "release" && down >= 0) {
            taps.push_back({down, ns});
            down = -1;
        }
    }
    return taps;
}

// The first event of this kind (button 1 for presses) received in [fromNs, toNs).
std::optional<long long> firstEvent(const std::vector<XiRawListener::Event>& events, XiRawListener::Kind kind,
                                    long long fromNs, long long toNs)
{
    for (const auto& e : events)
        if (e.kind == kind && e.receivedNs >= fromNs && e.receivedNs < toNs
            && (kind != XiRawListener::Kind::Press || e.button == 1))
            return e.receivedNs;
    return std::nullopt;
}

Latencies tapLatencies(const std::vector<Tap>& taps, const std::vector<XiRawListener::Event>& events)
{
    Latencies result;
    for (size_t i = 0; i < taps.size(); ++i) {
        const long long end = i + 1 < taps.size() ? taps[i + 1].downNs : taps[i].liftNs + 5000000000LL;
        const auto motion = firstEvent(events, XiRawListener::Kind::Motion, taps[i].downNs, end);
        const auto press = firstEvent(events, XiRawListener::Kind::Press, taps[i].liftNs, end);
        if (motion)
            result.motionMs.push_back(double(*motion - taps[i].downNs) / 1e6);
        if (press)
            result.pressMs.push_back(double(*press - taps[i].liftNs) / 1e6);
        result.missing += (motion ? 0 : 1) + (press ? 0 : 1);
    }
    return result;
}

// XTest motion to the same points, and button 1 presses there.
Latencies xtestLatencies(const test::XTestServer& server, const XiRawListener& listener, int count)
{
    Latencies result;
    Display* x = XOpenDisplay(server.display().constData());
    if (!x)
        return result;
    auto measure = [&](auto inject, XiRawListener::Kind kind, std::vector<double>& into) {
        const long long sent = bench::monotonicNs();
        inject();
        XFlush(x);
        if (const auto seen = listener.waitFor(kind, sent, 2000))
            into.push_back(double(*seen - sent) / 1e6);
        else
            ++result.missing;
    };
    for (int i = 0; i < count; ++i) {
        const QPoint p = screenPoint(server, kTouchX[i % 2]);
        measure([&] { XTestFakeMotionEvent(x, -1, p.x(), p.y(), CurrentTime); }, XiRawListener::Kind::Motion,
                result.motionMs);
        measure([&] { XTestFakeButtonEvent(x, 1, True, CurrentTime); }, XiRawListener::Kind::Press, result.pressMs);
        XTestFakeButtonEvent(x, 1, False, CurrentTime);
        XSync(x, False);
        QThread::msleep(20);
    }
    XCloseDisplay(x);
    return result;
}

// The real window on the server, drawn without a GPU; a home and runtime
// folder of its own, no session bus.
QProcessEnvironment tavrixEnvironment(const test::XTestServer& server, const QTemporaryDir& work, const QString& socket)
{
    for (const char* folder : {"home/.config", "home/.local/share", "home/.local/state", "home/.cache", "run"})
        QDir().mkpath(work.filePath(folder));
    QFile::setPermissions(work.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("WAYLAND_DISPLAY");
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    env.insert("DISPLAY", QString::fromLatin1(server.display()));
    env.insert("TAVRIX_PLATFORM", "x11");
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QT_QUICK_BACKEND", "software");
    env.insert("LD_LIBRARY_PATH", MONITOR_SIM_LIB_DIR);
    env.insert("TAVRIX_MONITOR_SIM", socket);
    env.insert("HOME", work.filePath("home"));
    env.insert("XDG_CONFIG_HOME", work.filePath("home/.config"));
    env.insert("XDG_DATA_HOME", work.filePath("home/.local/share"));
    env.insert("XDG_STATE_HOME", work.filePath("home/.local/state"));
    env.insert("XDG_CACHE_HOME", work.filePath("home/.cache"));
    env.insert("XDG_RUNTIME_DIR", work.filePath("run"));
    return env;
}

void printFigure(const char* name, const std::vector<double>& touch, const std::vector<double>& xtest, double p)
{
    const double a = bench::percentile(touch, p), b = bench::percentile(xtest, p);
    std::printf("figure: %s, p%.0f | TAVRIX %.2f ms | XTest %.3f ms | %.1fx\n", name, p, a, b, a / b);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int taps = 100;
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 && arguments[1] == QLatin1String("--taps") && arguments[2].toInt() > 0)
        taps = arguments[2].toInt();
    else if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: touch_latency [--taps N]\n");
        return 2;
    }
    for (const char* needed : {TAVRIX_BINARY, MONITOR_SIM_BINARY, MONITOR_SIM_LIB_DIR "/libhidapi-hidraw.so.0"})
        if (!QFile::exists(needed)) {
            std::fprintf(stderr, "touch_latency: %s is missing (make build)\n", needed);
            return 1;
        }

    test::XTestServer server;
    if (!server.start() || !server.multiOutput()) {
        std::fprintf(stderr,
                     "touch_latency: skipped: Xorg with the dummy driver cannot run here, and on one "
                     "screen (Xvfb) the touch monitor's display cannot be identified\n");
        return kSkipped;
    }
    if (!server.addTouchMonitorOutput("KV7", 0)) {
        std::fprintf(stderr, "touch_latency: the touch monitor's output could not be added\n");
        return 1;
    }

    QTemporaryDir work;
    const QString socket = work.filePath("monitor.sock");
    auto simulatorCommand = [&](const QStringList& words, QByteArray* output = nullptr, int timeoutMs = 30000) {
        QProcess client;
        client.start(MONITOR_SIM_BINARY, QStringList{"--socket", socket} + words);
        const bool ok = client.waitForFinished(timeoutMs) && client.exitCode() == 0;
        if (output)
            *output = client.readAllStandardOutput();
        if (!ok)
            std::fprintf(stderr, "monitor-sim %s: %s\n", qPrintable(words.join(' ')),
                         client.readAllStandardError().constData());
        return ok;
    };

    Children children;
    QProcess& simulator = children.simulator;
    simulator.setStandardOutputFile(work.filePath("monitor-sim.log"));
    simulator.setStandardErrorFile(work.filePath("monitor-sim.log"), QIODevice::Append);
    simulator.start(MONITOR_SIM_BINARY, {"serve", "--socket", socket});
    QDeadlineTimer socketDeadline(10000);
    while (!QFile::exists(socket) && !socketDeadline.hasExpired())
        QThread::msleep(20);
    if (!simulatorCommand({"plug"}))
        return 1;

    const QProcessEnvironment env = tavrixEnvironment(server, work, socket);
    // Its console goes to a file (as to a journal), never into a pipe nobody
    // reads while the taps are played.
    const QString log = work.filePath("tavrix.log");
    QProcess& tavrix = children.tavrix;
    tavrix.setProcessEnvironment(env);
    tavrix.setStandardOutputFile(log);
    tavrix.setStandardErrorFile(log, QIODevice::Append);
    tavrix.start("stdbuf", {"-oL", "-eL", TAVRIX_BINARY});
    if (!tavrix.waitForStarted(10000) || !waitForLine(log, "HID设备连接成功", tavrix, 60000)
        || !waitForLine(log, "显示器轮询策略已启动", tavrix, 20000)) {
        QFile file(log);
        file.open(QIODevice::ReadOnly);
        std::fprintf(stderr, "touch_latency: TAVRIX did not connect to the simulated monitor; its last output:\n%s\n",
                     file.readAll().right(3000).constData());
        return 1;
    }
    QThread::msleep(2000);  // start-up work settles

    XiRawListener listener;
    if (!listener.start(server.display()))
        return 1;

    QFile scriptFile(work.filePath("taps.txt"));
    scriptFile.open(QIODevice::WriteOnly);
    scriptFile.write(tapScript(taps).toUtf8());
    scriptFile.close();
    std::printf("playing %d taps (about %d s), then %d XTest motions and presses\n", taps,
                taps * (kHoldMs + kTapGapMs) / 1000, taps);
    std::fflush(stdout);
    QByteArray played;
    const bool playedOk =
        simulatorCommand({"play", "--timestamps", scriptFile.fileName()}, &played, taps * (kHoldMs + kTapGapMs) * 2);
    QThread::msleep(1000);  // the last click lands
    const std::vector<Tap> tapTimes = parseTimestamps(played);
    const Latencies touch = tapLatencies(tapTimes, listener.events());
    const Latencies xtest = xtestLatencies(server, listener, taps);

    if (!playedOk || tapTimes.size() != size_t(taps) || touch.motionMs.empty() || touch.pressMs.empty()
        || xtest.motionMs.empty() || xtest.pressMs.empty()) {
        std::fprintf(stderr,
                     "touch_latency: too little seen: %zu taps played, %zu motions, %zu presses; "
                     "XTest: %zu motions, %zu presses\n",
                     tapTimes.size(), touch.motionMs.size(), touch.pressMs.size(), xtest.motionMs.size(),
                     xtest.pressMs.size());
        return 1;
    }
    std::printf("samples: touch %zu motions, %zu presses (%d events not seen); XTest %zu motions, %zu presses "
                "(%d not seen)\n",
                touch.motionMs.size(), touch.pressMs.size(), touch.missing, xtest.motionMs.size(), xtest.pressMs.size(),
                xtest.missing);
    for (const double p : {50.0, 99.0})
        printFigure("touch down -> pointer motion (XI2 raw)", touch.motionMs, xtest.motionMs, p);
    for (const double p : {50.0, 99.0})
        printFigure("lift -> click (XI2 raw press; incl. 150 ms wait)", touch.pressMs, xtest.pressMs, p);
    return touch.missing + xtest.missing > taps / 10 ? 1 : 0;
}
