// Whole-process CPU of TAVRIX (X11 backend, its window on the dummy Xorg,
// connected to the simulated monitor) next to its floor measured over the
// very same intervals: idle_timer --hid-read, a Qt program whose only work is
// a 1 ms timer reading the same touch interface once per tick without
// blocking (TAVRIX's touch poll and nothing else). Two intervals:
//   connected: idle (the 1 ms touch poll, the 50 ms OSD poll, the 3 s
//              display polls, nothing touched);
//   scanning:  the monitor unplugged, TAVRIX looking for it every 3 s (the
//              floor's timer keeps ticking on its gone device).
// Shares of one core from the time each process's threads spent on a CPU
// (/proc/PID/task/*/schedstat).
//   idle_cpu [--seconds N]      (20)
// Exit code 77 when no Xorg with the dummy driver can run here.

#include "bench/tavrix_on_x11.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cstdio>

namespace {

constexpr int kSkipped = 77;

// Nanoseconds on a CPU of all the process's threads so far (the first field
// of each /proc/PID/task/TID/schedstat), exact where utime and stime count
// 10 ms ticks.
long long cpuNs(qint64 pid)
{
    long long total = 0;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks + u'/' + task + QStringLiteral("/schedstat"));
        if (stat.open(QIODevice::ReadOnly))
            total += stat.readAll().split(' ').value(0).toLongLong();
    }
    return total;
}

void measure(const char* name, qint64 tavrix, qint64 floor, int seconds)
{
    const long long a0 = cpuNs(tavrix), b0 = cpuNs(floor);
    QElapsedTimer wall;
    wall.start();
    QThread::sleep(seconds);
    const long long a = cpuNs(tavrix) - a0, b = cpuNs(floor) - b0;
    const double s = double(wall.nsecsElapsed()) / 1e9;
    const double app = 100.0 * double(a) / 1e9 / s, timer = 100.0 * double(b) / 1e9 / s;
    std::printf("figure: CPU %s (%.0f s) | TAVRIX %.2f %% of a core | 1 ms QTimer with a hid_read per tick %.2f %% | ",
                name, s, app, timer);
    if (b > 0)
        std::printf("%.2fx\n", double(a) / double(b));
    else
        std::printf("n/a (the timer did not run)\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int seconds = 20;
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 && arguments[1] == QLatin1String("--seconds") && arguments[2].toInt() > 0)
        seconds = arguments[2].toInt();
    else if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: idle_cpu [--seconds N]\n");
        return 2;
    }

    tavrix::bench::TavrixOnX11 tavrix;
    switch (tavrix.start()) {
    case tavrix::bench::TavrixOnX11::Start::Started:
        break;
    case tavrix::bench::TavrixOnX11::Start::Skipped:
        std::fprintf(stderr, "idle_cpu: skipped: no Xorg with the dummy driver here\n");
        return kSkipped;
    case tavrix::bench::TavrixOnX11::Start::Failed:
        return 1;
    }

    QProcess floor;
    floor.setProcessEnvironment(tavrix.simulatorClientEnvironment());
    floor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    floor.start(IDLE_TIMER_BINARY, {"--hid-read"});
    if (!floor.waitForReadyRead(10000) || !floor.readAll().contains("idle timer ready")) {
        std::fprintf(stderr, "idle_cpu: the floor's timer did not start\n");
        return 1;
    }
    QThread::sleep(3);  // start-up work settles
    measure("connected, idle", tavrix.tavrixPid(), floor.processId(), seconds);

    const int scans = tavrix.linesWith("HID设备定时扫描已启动");
    if (!tavrix.simulator({"unplug"}) || !tavrix.waitForLine("HID设备定时扫描已启动", scans + 1))
        return 1;
    QThread::sleep(3);
    measure("scanning, unplugged", tavrix.tavrixPid(), floor.processId(), seconds);
    floor.terminate();
    floor.waitForFinished(5000);
    return 0;
}
