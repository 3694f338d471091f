// Start-up of the real TAVRIX against the smallest Qt Quick window program,
// both measured the same way in one run, from starting the process:
//   first frame: the first frame that shows its QML root;
//   complete:    the first frame after which nothing is drawn for a second,
//                with nothing of the scene still loading (for TAVRIX: the
//                home page's content and its icons are in it);
//   VmRSS 5 s after the start, when both have long settled.
// Each program reports its frames through the host's hook
// (TAVRIX_REPORT_FIRST_FRAME: "first frame at ...", then "frame at ...,
// pending N" per frame).
//
// Each program has a temporary home of its own, kept across its runs; its
// first run fills the caches (Mesa's shaders, Qt's QML cache, TAVRIX's
// preferences) and is shown apart, out of the medians. The two programs take
// turns, so the load of a shared machine falls on both alike. No monitor is
// plugged in (TAVRIX_PLATFORM=sim without a simulator): no toast at start.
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

constexpr int kRunTimeoutMs = 60000;
constexpr long long kQuietNs = 1000000000LL;     // a second without a frame: the screen is complete
constexpr long long kMemoryAtNs = 5000000000LL;  // VmRSS this long after the start

struct Sample {
    double firstFrameMs = 0;
    double completeMs = 0;
    int frames = 0;  // swapped up to the complete one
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

    static const QRegularExpression firstLine(QStringLiteral("^first frame at (\\d+)\\.(\\d{9}) s"));
    static const QRegularExpression frameLine(QStringLiteral("^frame at (\\d+)\\.(\\d{9}) s, pending (\\d+)"));
    auto nsOf = [](const QRegularExpressionMatch& m) {
        return m.captured(1).toLongLong() * 1000000000LL + m.captured(2).toLongLong();
    };
    QByteArray output, partial;
    std::optional<long long> firstNs, lastFrameNs;
    int lastPending = -1, frames = 0;
    std::optional<double> rss, peak;
    QDeadlineTimer deadline(kRunTimeoutMs);
    auto complete = [&] { return lastFrameNs && lastPending == 0 && monotonicNs() - *lastFrameNs > kQuietNs; };
    while (!deadline.hasExpired() && process.state() == QProcess::Running && !(complete() && rss)) {
        process.waitForReadyRead(20);
        const QByteArray chunk = process.readAll();
        output += chunk;
        partial += chunk;
        qsizetype newline;
        while ((newline = partial.indexOf('\n')) >= 0) {
            const QString text = QString::fromUtf8(partial.left(newline));
            partial.remove(0, newline + 1);
            if (const auto m = firstLine.match(text); m.hasMatch())
                firstNs = nsOf(m);
            else if (const auto f = frameLine.match(text); f.hasMatch()) {
                lastFrameNs = nsOf(f);
                lastPending = f.captured(3).toInt();
                ++frames;
            }
        }
        if (!rss && monotonicNs() - started >= kMemoryAtNs) {
            rss = statusMiB(process.processId(), "VmRSS");
            peak = statusMiB(process.processId(), "VmHWM");
        }
    }

    std::optional<Sample> sample;
    if (firstNs && complete() && rss && peak && process.state() == QProcess::Running)
        sample = Sample{double(*firstNs - started) / 1e6, double(*lastFrameNs - started) / 1e6, frames, *rss, *peak};
    if (!sample)
        std::fprintf(stderr,
                     "%s: no complete frame (a second without frames, nothing loading; last frame pending %d) "
                     "within %d ms, or it ended; its output:\n%s\n",
                     program.name, lastPending, kRunTimeoutMs, output.right(3000).constData());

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

    std::printf("Start-up to the first frame showing the QML root and to the complete screen (the first frame "
                "after which nothing is drawn for %lld ms, nothing loading), and VmRSS %lld s after the start\n",
                kQuietNs / 1000000, kMemoryAtNs / 1000000000);
    std::printf("platform: %s; TAVRIX_PLATFORM=sim, no monitor; session bus: %s; runs: %d each, alternating, after "
                "one first run\n",
                offscreen ? "offscreen" : "xcb on Xvfb 1920x1200", bus.address().isEmpty() ? "none" : "private", runs);
    std::printf("machine: %d cores, %s; load average at start: %s\n", QThread::idealThreadCount(),
                firstLineWith("/proc/cpuinfo", "model name").constData(),
                firstLineWith("/proc/loadavg", "").left(14).constData());
    std::printf("%-8s %4s %14s %11s %7s %10s %10s\n", "program", "run", "first frame ms", "complete ms", "frames",
                "VmRSS MiB", "VmHWM MiB");

    for (int run = 0; run <= runs; ++run) {
        for (Program& program : programs) {
            const auto sample = runOnce(program, env);
            if (!sample)
                return 1;
            if (run == 0)
                program.firstRun = sample;
            else
                program.samples.push_back(*sample);
            std::printf("%-8s %4s %14.1f %11.1f %7d %10.1f %10.1f\n", program.name,
                        run == 0 ? "1st" : QByteArray::number(run).constData(), sample->firstFrameMs,
                        sample->completeMs, sample->frames, sample->rssMiB, sample->peakMiB);
            std::fflush(stdout);
        }
    }

    auto valuesOf = [](const Program& program, double Sample::*field) {
        std::vector<double> values;
        for (const Sample& sample : program.samples)
            values.push_back(sample.*field);
        std::sort(values.begin(), values.end());
        return values;
    };
    auto medianOf = [&](const Program& program, double Sample::*field) { return median(valuesOf(program, field)); };
    // "median (min-max)"
    auto spread = [&](const Program& program, double Sample::*field) {
        const std::vector<double> values = valuesOf(program, field);
        return QString::asprintf("%.0f (%.0f-%.0f)", median(values), values.front(), values.back());
    };
    const Program& tavrix = programs[0];
    const Program& minimal = programs[1];
    std::printf("\nmedians over %d runs (the first run apart)\n", runs);
    std::printf("%-8s %14s %11s %10s %10s\n", "", "first frame ms", "complete ms", "VmRSS MiB", "VmHWM MiB");
    for (const Program* program : {&tavrix, &minimal})
        std::printf("%-8s %14.1f %11.1f %10.1f %10.1f\n", program->name, medianOf(*program, &Sample::firstFrameMs),
                    medianOf(*program, &Sample::completeMs), medianOf(*program, &Sample::rssMiB),
                    medianOf(*program, &Sample::peakMiB));
    auto ratio = [&](double Sample::*field) { return medianOf(tavrix, field) / medianOf(minimal, field); };
    std::printf("ratio TAVRIX/minimal: first frame %.2fx, complete %.2fx, VmRSS %.2fx, VmHWM %.2fx\n",
                ratio(&Sample::firstFrameMs), ratio(&Sample::completeMs), ratio(&Sample::rssMiB),
                ratio(&Sample::peakMiB));
    std::printf("figure: start to the complete screen, median (range) of %d | TAVRIX %s ms, first frame %s ms | "
                "minimal Qt Quick window %s ms, first frame %s ms | %.2fx (first frame %.2fx)\n",
                runs, qPrintable(spread(tavrix, &Sample::completeMs)),
                qPrintable(spread(tavrix, &Sample::firstFrameMs)), qPrintable(spread(minimal, &Sample::completeMs)),
                qPrintable(spread(minimal, &Sample::firstFrameMs)), ratio(&Sample::completeMs),
                ratio(&Sample::firstFrameMs));
    std::printf("figure: resident memory %lld s after the start, median (range) | TAVRIX %s MiB | minimal Qt Quick "
                "window %s MiB | %.2fx\n",
                kMemoryAtNs / 1000000000, qPrintable(spread(tavrix, &Sample::rssMiB)),
                qPrintable(spread(minimal, &Sample::rssMiB)), ratio(&Sample::rssMiB));
    return 0;
}
