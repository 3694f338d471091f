// Start-up of the real TAVRIX against the smallest Qt Quick window program,
// both measured the same way in one run: the time from starting the process
// to its first frame that shows its QML root (each prints that moment through
// the host's first-frame hook, TAVRIX_REPORT_FIRST_FRAME), and its resident
// memory (VmRSS) a second after that frame.
//
// Each program has a temporary home of its own, kept across its runs; its
// first run fills the caches (Mesa's shaders, Qt's QML cache, TAVRIX's
// preferences) and is shown apart, out of the medians. The two programs take
// turns, so the load of a shared machine falls on both alike.
//
//   startup_bench [--runs N] [--offscreen]
// Xvfb (one 1920x1200 screen) unless --offscreen or no Xvfb is found.

#include "tests/support/private_session_bus.h"
#include "tests/support/x_test_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

namespace {

constexpr int kFirstFrameTimeoutMs = 60000;
constexpr int kSettleMs = 1000;  // "a moment after the first frame" for the memory figure

struct Sample {
    double firstFrameMs = 0;
    double rssMiB = 0;
    double peakMiB = 0;  // VmHWM, the most it held so far
};

struct Program {
    const char* name;
    QString binary;
    QString home;
    std::vector<Sample> samples;
    std::optional<Sample> firstRun;
};

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// A "VmRSS:   1234 kB" line of /proc/<pid>/status, in MiB.
std::optional<double> statusMiB(qint64 pid, const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith(field + ':'))
            continue;
        const QList<QByteArray> parts = line.mid(field.size() + 1).simplified().split(' ');
        bool ok = false;
        const double kB = parts.value(0).toDouble(&ok);
        if (ok)
            return kB / 1024.0;
    }
    return std::nullopt;
}

std::optional<Sample> runOnce(const Program& program, QProcessEnvironment env)
{
    for (const char* folder : {"/.config", "/.local/share", "/.cache", "/runtime"})
        QDir().mkpath(program.home + QString::fromLatin1(folder));
    QFile::setPermissions(program.home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert("HOME", program.home);
    env.insert("XDG_CONFIG_HOME", program.home + "/.config");
    env.insert("XDG_DATA_HOME", program.home + "/.local/share");
    env.insert("XDG_CACHE_HOME", program.home + "/.cache");
    env.insert("XDG_RUNTIME_DIR", program.home + "/runtime");

    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    const long long started = monotonicNs();
    process.start(program.binary, QStringList());
    if (!process.waitForStarted(10000)) {
        std::fprintf(stderr, "%s did not start\n", program.name);
        return std::nullopt;
    }

    static const QRegularExpression line(QStringLiteral("first frame at (\\d+)\\.(\\d{9}) s"));
    QByteArray output;
    std::optional<long long> frameNs;
    QDeadlineTimer deadline(kFirstFrameTimeoutMs);
    while (!frameNs && !deadline.hasExpired() && process.state() == QProcess::Running) {
        process.waitForReadyRead(50);
        output += process.readAll();
        const auto match = line.match(QString::fromUtf8(output));
        if (match.hasMatch())
            frameNs = match.captured(1).toLongLong() * 1000000000LL + match.captured(2).toLongLong();
    }

    std::optional<Sample> sample;
    if (frameNs) {
        // The program keeps talking while it settles: read on, or its pipe fills.
        QDeadlineTimer settle(kSettleMs);
        while (!settle.hasExpired() && process.state() == QProcess::Running) {
            process.waitForReadyRead(int(std::max<qint64>(1, settle.remainingTime())));
            output += process.readAll();
        }
        const auto rss = statusMiB(process.processId(), "VmRSS");
        const auto peak = statusMiB(process.processId(), "VmHWM");
        if (rss && peak && process.state() == QProcess::Running)
            sample = Sample{double(*frameNs - started) / 1e6, *rss, *peak};
    }
    if (!sample)
        std::fprintf(stderr, "%s: no first frame within %d ms, or it ended; its output:\n%s\n", program.name,
                     kFirstFrameTimeoutMs, output.right(3000).constData());

    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QByteArray firstLineWith(const QString& path, const QByteArray& prefix)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(line.indexOf(':') + 1).trimmed();
    return {};
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = 5;
    bool offscreen = false;
    const QStringList arguments = app.arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--runs") && i + 1 < arguments.size())
            runs = std::max(1, arguments[++i].toInt());
        else if (arguments[i] == QLatin1String("--offscreen"))
            offscreen = true;
        else {
            std::fprintf(stderr, "usage: startup_bench [--runs N] [--offscreen]\n");
            return 2;
        }
    }

    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("WAYLAND_DISPLAY");
    env.insert("TAVRIX_PLATFORM", "sim");
    env.insert(QString::fromLatin1("TAVRIX_REPORT_FIRST_FRAME"), "1");

    // A session bus as on a desktop, the same for both (no tray on it).
    tavrix::test::PrivateSessionBus bus;
    QDir().mkpath(work.filePath("bus"));
    if (bus.start(work.filePath("bus")))
        env.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
    else
        env.remove("DBUS_SESSION_BUS_ADDRESS");

    tavrix::test::XTestServer server;
    if (!offscreen && !server.start({.kind = tavrix::test::XTestServer::Kind::XvfbOnly, .xvfbScreen = {1920, 1200}}))
        offscreen = true;
    if (offscreen) {
        env.remove("DISPLAY");
        env.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
        env.insert("DISPLAY", QString::fromLatin1(server.display()));
        env.insert("QT_QPA_PLATFORM", "xcb");
    }

    Program programs[] = {
        {"TAVRIX", QStringLiteral(TAVRIX_BINARY), work.filePath("home-tavrix"), {}, {}},
        {"minimal", QStringLiteral(MINIMAL_WINDOW_BINARY), work.filePath("home-minimal"), {}, {}},
    };

    std::printf("Start-up to the first frame showing the QML root, and VmRSS %d ms after it\n", kSettleMs);
    std::printf("platform: %s; TAVRIX_PLATFORM=sim; session bus: %s; runs: %d each, alternating, after one first run\n",
                offscreen ? "offscreen" : "xcb on Xvfb 1920x1200", bus.address().isEmpty() ? "none" : "private", runs);
    std::printf("machine: %d cores, %s; load average at start: %s\n", QThread::idealThreadCount(),
                firstLineWith("/proc/cpuinfo", "model name").constData(),
                firstLineWith("/proc/loadavg", "").left(14).constData());
    std::printf("%-8s %4s %14s %10s %10s\n", "program", "run", "first frame ms", "VmRSS MiB", "VmHWM MiB");

    for (int run = 0; run <= runs; ++run) {
        for (Program& program : programs) {
            const auto sample = runOnce(program, env);
            if (!sample)
                return 1;
            if (run == 0)
                program.firstRun = sample;
            else
                program.samples.push_back(*sample);
            std::printf("%-8s %4s %14.1f %10.1f %10.1f\n", program.name,
                        run == 0 ? "1st" : QByteArray::number(run).constData(), sample->firstFrameMs, sample->rssMiB,
                        sample->peakMiB);
            std::fflush(stdout);
        }
    }

    auto medianOf = [](const Program& program, double Sample::*field) {
        std::vector<double> values;
        for (const Sample& sample : program.samples)
            values.push_back(sample.*field);
        return median(values);
    };
    const Program& tavrix = programs[0];
    const Program& minimal = programs[1];
    std::printf("\nmedians over %d runs (the first run apart)\n", runs);
    std::printf("%-8s %14s %10s %10s\n", "", "first frame ms", "VmRSS MiB", "VmHWM MiB");
    for (const Program* program : {&tavrix, &minimal})
        std::printf("%-8s %14.1f %10.1f %10.1f\n", program->name, medianOf(*program, &Sample::firstFrameMs),
                    medianOf(*program, &Sample::rssMiB), medianOf(*program, &Sample::peakMiB));
    const double frameRatio = medianOf(tavrix, &Sample::firstFrameMs) / medianOf(minimal, &Sample::firstFrameMs);
    std::printf("ratio TAVRIX/minimal: first frame %.2fx, VmRSS %.2fx, VmHWM %.2fx\n", frameRatio,
                medianOf(tavrix, &Sample::rssMiB) / medianOf(minimal, &Sample::rssMiB),
                medianOf(tavrix, &Sample::peakMiB) / medianOf(minimal, &Sample::peakMiB));
    std::printf("goal, first frame under 1.5x the minimal window: %s\n", frameRatio < 1.5 ? "met" : "not met");
    return 0;
}
