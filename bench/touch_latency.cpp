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
// Taps alternate between two points far apart, 600 ms (and a fraction of a
// millisecond, below) after the last lift:
// never a double tap, and every touch moves the pointer.
//
// The floor of the first figure is the design's own: an event-driven reader
// (a thread blocked in hid_read on the same interface, decoding each report
// with TAVRIX's decoder and moving the pointer there through XTest at once),
// played the same taps after TAVRIX has ended, plus the mean wait of a 1 ms
// poll, 0.5 ms: TAVRIX polls the interface every millisecond on its event
// loop instead of blocking on it.
//   touch_latency [--taps N]
// Exit code 77 when no Xorg with the dummy driver can run here.

#include "App/touch/touch_report_decoder.h"
#include "bench/sample_stats.h"
#include "bench/sim_touch_reader.h"
#include "bench/tavrix_on_x11.h"
#include "bench/xi_raw_listener.h"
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

#include <atomic>
#include <thread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <optional>
#include <random>
#include <vector>

using namespace tavrix;
using bench::XiRawListener;

namespace {

constexpr int kSkipped = 77;
constexpr int kHoldMs = 40;  // well under the recogniser's 200 ms for a click
constexpr unsigned kTapGapSeed = 25;
constexpr int kTapGapMs = 600;           // over its 300 ms for a double tap, and the 150 ms confirmation
constexpr int kTouchX[] = {1024, 3072};  // panel units, 2048 apart
constexpr int kTouchY = 2048;
constexpr double kMeanPollWaitMs = 0.5;  // a report waits half of the 1 ms poll period on average

struct Tap {
    long long downNs = 0;
    long long liftNs = 0;
};

struct Latencies {
    std::vector<double> motionMs, pressMs;
    int missing = 0;  // touches, lifts or injections after which no event was seen
};

// The point of the touch display (1920x1200, the rightmost) that a touch at
// panel position (touchX, touchY) lands on.
QPoint screenPoint(const test::XTestServer& server, int touchX, int touchY = kTouchY)
{
    Display* x = XOpenDisplay(server.display().constData());
    int left = 0;
    if (x) {
        left = DisplayWidth(x, DefaultScreen(x)) - 1920;
        XCloseDisplay(x);
    }
    return QPoint(left + touchX * 1920 / 4096, touchY * 1200 / 4096);
}

// Each gap is longer by 0-999 us (the same for every run): the player keeps
// its steps on a millisecond grid from the start, so without it the taps
// would meet the 1 ms poll at nearly the same phase each time, and the wait's
// median would be a matter of luck instead of half a period.
QString tapScript(int taps)
{
    QString script = QStringLiteral("# taps alternating between two points, %1 ms apart\n").arg(kTapGapMs);
    std::minstd_rand offsets(kTapGapSeed);
    std::uniform_int_distribution<int> offsetUs(0, 999);
    for (int i = 0; i < taps; ++i) {
        for (int t = 0; t < kHoldMs; t += 8)
            script += QStringLiteral("touch %1,%2\nwait 8\n").arg(kTouchX[i % 2]).arg(kTouchY);
        script +=
            QStringLiteral("release\nwait %1.%2\n").arg(kTapGapMs).arg(offsetUs(offsets), 3, 10, QLatin1Char('0'));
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

// The floor's reader: blocked in hid_read, every report with a contact moves
// the pointer to it at once. Ends when the device goes (the simulator
// unplugs it).
void readAndMove(const test::XTestServer& server, bench::SimTouchReader& reader, std::atomic<bool>& ready)
{
    Display* x = XOpenDisplay(server.display().constData());
    if (!x)
        return;
    const QPoint origin = screenPoint(server, 0, 0);
    ready = true;
    uint8_t report[TouchReport::kSize];
    int n;
    while ((n = reader.read(report, sizeof report)) >= 0) {
        const auto contacts = TouchReport::decode(std::span<const uint8_t>(report, size_t(n)));
        if (!contacts || contacts->empty())
            continue;
        const TouchPoint& p = *contacts->begin();
        XTestFakeMotionEvent(x, -1, origin.x() + p.x * 1920 / 4096, p.y * 1200 / 4096, CurrentTime);
        XFlush(x);
    }
    XCloseDisplay(x);
}

void printFigure(const char* name, const std::vector<double>& touch, const std::vector<double>& xtest, double p)
{
    const double a = bench::percentile(touch, p), b = bench::percentile(xtest, p);
    std::printf("figure: %s, p%.0f | TAVRIX %.2f ms | XTest %.3f ms | %.1fx\n", name, p, a, b, a / b);
}

bool writeTapScript(const QString& path, int taps)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(tapScript(taps).toUtf8()) > 0;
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

    bench::TavrixOnX11 tavrix;
    switch (tavrix.start()) {
    case bench::TavrixOnX11::Start::Started:
        break;
    case bench::TavrixOnX11::Start::Skipped:
        std::fprintf(stderr, "touch_latency: skipped: no Xorg with the dummy driver here\n");
        return kSkipped;
    case bench::TavrixOnX11::Start::Failed:
        return 1;
    }
    const test::XTestServer& server = tavrix.server();
    QThread::msleep(2000);  // start-up work settles

    XiRawListener listener;
    if (!listener.start(server.display()))
        return 1;

    const QString script = tavrix.workPath("taps.txt");
    if (!writeTapScript(script, taps))
        return 1;
    const int playMs = taps * (kHoldMs + kTapGapMs);
    std::printf("playing %d taps to TAVRIX (about %d s), then to an event-driven reader, then %d XTest motions and "
                "presses\n",
                taps, playMs / 1000, taps);
    std::fflush(stdout);
    auto play = [&](std::vector<Tap>& into) {
        QByteArray played;
        const bool ok = tavrix.simulator({"play", "--timestamps", script}, &played, playMs * 2);
        QThread::msleep(1000);  // the last click lands
        into = parseTimestamps(played);
        return ok && into.size() == size_t(taps);
    };
    std::vector<Tap> tapTimes, floorTapTimes;
    const bool playedOk = play(tapTimes);
    const Latencies touch = tapLatencies(tapTimes, listener.events());

    // The floor, with TAVRIX gone so that only the reader moves the pointer.
    tavrix.stopTavrix();
    std::vector<double> floorMs;
    {
        QProcessEnvironment client = tavrix.simulatorClientEnvironment();
        qputenv("TAVRIX_MONITOR_SIM", client.value("TAVRIX_MONITOR_SIM").toLocal8Bit());
        bench::SimTouchReader reader;
        if (!reader.open(false, MONITOR_SIM_LIB_DIR "/libhidapi-hidraw.so.0"))
            return 1;
        std::atomic<bool> ready{false};
        std::thread thread(readAndMove, std::cref(server), std::ref(reader), std::ref(ready));
        while (!ready)
            QThread::msleep(10);
        const bool floorPlayed = play(floorTapTimes);
        tavrix.simulator({"unplug"});  // ends the reader's blocked read
        thread.join();
        if (!floorPlayed)
            return 1;
        floorMs = tapLatencies(floorTapTimes, listener.events()).motionMs;
    }
    const Latencies xtest = xtestLatencies(server, listener, taps);

    if (!playedOk || touch.motionMs.empty() || touch.pressMs.empty() || floorMs.empty() || xtest.motionMs.empty()
        || xtest.pressMs.empty()) {
        std::fprintf(stderr,
                     "touch_latency: too little seen: %zu taps played, %zu motions, %zu presses; reader: %zu "
                     "motions; XTest: %zu motions, %zu presses\n",
                     tapTimes.size(), touch.motionMs.size(), touch.pressMs.size(), floorMs.size(),
                     xtest.motionMs.size(), xtest.pressMs.size());
        return 1;
    }
    std::printf("samples: touch %zu motions, %zu presses (%d events not seen); reader %zu motions; XTest %zu "
                "motions, %zu presses (%d not seen)\n",
                touch.motionMs.size(), touch.pressMs.size(), touch.missing, floorMs.size(), xtest.motionMs.size(),
                xtest.pressMs.size(), xtest.missing);
    const double motion = bench::percentile(touch.motionMs, 50), reader = bench::percentile(floorMs, 50);
    std::printf("figure: touch down -> pointer motion (XI2 raw), p50 | TAVRIX %.2f ms | event-driven reader %.2f ms "
                "+ %.1f ms mean wait of a 1 ms poll = %.2f ms | %.2fx\n",
                motion, reader, kMeanPollWaitMs, reader + kMeanPollWaitMs, motion / (reader + kMeanPollWaitMs));
    printFigure("touch down -> pointer motion (XI2 raw)", touch.motionMs, xtest.motionMs, 99);
    for (const double p : {50.0, 99.0})
        printFigure("lift -> click (XI2 raw press; incl. 150 ms wait)", touch.pressMs, xtest.pressMs, p);
    return touch.missing + xtest.missing > taps / 10 ? 1 : 0;
}
