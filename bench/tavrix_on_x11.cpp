#include "bench/tavrix_on_x11.h"

#include "tests/support/child_process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cstdio>

namespace tavrix::bench {

namespace {

// The real window on the server, drawn without a GPU; a home and runtime
// folder of its own, no session bus.
QProcessEnvironment tavrixEnvironment(const test::XTestServer& server, const QTemporaryDir& work,
                                      const QProcessEnvironment& simulatorClient)
{
    for (const char* folder : {"home/.config", "home/.local/share", "home/.local/state", "home/.cache", "run"})
        QDir().mkpath(work.filePath(folder));
    QFile::setPermissions(work.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = simulatorClient;
    env.remove("WAYLAND_DISPLAY");
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    env.insert("DISPLAY", QString::fromLatin1(server.display()));
    env.insert("TAVRIX_PLATFORM", "x11");
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QT_QUICK_BACKEND", "software");
    env.insert("HOME", work.filePath("home"));
    env.insert("XDG_CONFIG_HOME", work.filePath("home/.config"));
    env.insert("XDG_DATA_HOME", work.filePath("home/.local/share"));
    env.insert("XDG_STATE_HOME", work.filePath("home/.local/state"));
    env.insert("XDG_CACHE_HOME", work.filePath("home/.cache"));
    env.insert("XDG_RUNTIME_DIR", work.filePath("run"));
    return env;
}

}  // namespace

TavrixOnX11::~TavrixOnX11()
{
    stopTavrix();
    test::endChildProcess(m_simulator);
}

QProcessEnvironment TavrixOnX11::simulatorClientEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_LIBRARY_PATH", MONITOR_SIM_LIB_DIR);
    env.insert("TAVRIX_MONITOR_SIM", m_work.filePath("monitor.sock"));
    return env;
}

bool TavrixOnX11::simulator(const QStringList& words, QByteArray* output, int timeoutMs)
{
    QProcess client;
    client.start(MONITOR_SIM_BINARY, QStringList{"--socket", m_work.filePath("monitor.sock")} + words);
    const bool ok = client.waitForFinished(timeoutMs) && client.exitCode() == 0;
    if (output)
        *output = client.readAllStandardOutput();
    if (!ok)
        std::fprintf(stderr, "monitor-sim %s: %s\n", qPrintable(words.join(' ')),
                     client.readAllStandardError().constData());
    return ok;
}

QByteArray TavrixOnX11::console() const
{
    QFile log(m_work.filePath("tavrix.log"));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

int TavrixOnX11::linesWith(const QByteArray& text) const
{
    return int(console().count(text));
}

bool TavrixOnX11::waitForLine(const QByteArray& text, int count, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && m_tavrix.state() == QProcess::Running) {
        if (linesWith(text) >= count)
            return true;
        QThread::msleep(50);
    }
    std::fprintf(stderr, "TAVRIX never said \"%s\"; its last output:\n%s\n", text.constData(),
                 console().right(3000).constData());
    return false;
}

TavrixOnX11::Start TavrixOnX11::start()
{
    for (const char* needed : {TAVRIX_BINARY, MONITOR_SIM_BINARY, MONITOR_SIM_LIB_DIR "/libhidapi-hidraw.so.0"})
        if (!QFile::exists(needed)) {
            std::fprintf(stderr, "%s is missing (make build)\n", needed);
            return Start::Failed;
        }
    if (!m_work.isValid())
        return Start::Failed;
    if (!m_server.start() || !m_server.multiOutput()) {
        std::fprintf(stderr,
                     "skipped: Xorg with the dummy driver cannot run here, and on one screen (Xvfb) the touch "
                     "monitor's display cannot be identified\n");
        return Start::Skipped;
    }
    if (!m_server.addTouchMonitorOutput("KV7", 0)) {
        std::fprintf(stderr, "the touch monitor's output could not be added\n");
        return Start::Failed;
    }

    const QString socket = m_work.filePath("monitor.sock");
    m_simulator.setStandardOutputFile(m_work.filePath("monitor-sim.log"));
    m_simulator.setStandardErrorFile(m_work.filePath("monitor-sim.log"), QIODevice::Append);
    m_simulator.start(MONITOR_SIM_BINARY, {"serve", "--socket", socket});
    QDeadlineTimer socketDeadline(10000);
    while (!QFile::exists(socket) && !socketDeadline.hasExpired())
        QThread::msleep(20);
    if (!simulator({"plug"}))
        return Start::Failed;

    // Its console goes to a file (as to a journal), never into a pipe nobody
    // reads while it is measured.
    m_tavrix.setProcessEnvironment(tavrixEnvironment(m_server, m_work, simulatorClientEnvironment()));
    m_tavrix.setStandardOutputFile(m_work.filePath("tavrix.log"));
    m_tavrix.setStandardErrorFile(m_work.filePath("tavrix.log"), QIODevice::Append);
    m_tavrix.start("stdbuf", {"-oL", "-eL", TAVRIX_BINARY});
    if (!m_tavrix.waitForStarted(10000) || !waitForLine("HID设备连接成功", 1, 60000)
        || !waitForLine("显示器轮询策略已启动", 1, 20000)) {
        std::fprintf(stderr, "TAVRIX did not connect to the simulated monitor\n");
        return Start::Failed;
    }
    return Start::Started;
}

void TavrixOnX11::stopTavrix()
{
    test::endChildProcess(m_tavrix);
}

}  // namespace tavrix::bench
