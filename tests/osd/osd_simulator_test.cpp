// The controller against the simulated monitor, end to end: real dlopen of
// the hidapi stand-in, real sockets, the Qt event loop.

#include "App/app/services/display_settings_controller.h"
#include "App/hid/hid_platform.h"
#include "App/osd/osd_protocol.h"
#include "App/utils/sp.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace tavrix;
using namespace tavrix::display;

namespace {

// Limit for each single wait on a simulator process, not for a whole test.
constexpr int kProcessWaitMs = 10000;

// Owns the simulator's server process and talks to it through short-lived client processes of the
// same binary. Call writeState() before start(), so the server finds its initial values. The
// socket and state file live in the given directory, which must outlast this object; the tests
// declare their QTemporaryDir first for that reason.
class SimulatorDaemon {
public:
    explicit SimulatorDaemon(const QString& dir)
        : m_socket(QDir(dir).filePath(QStringLiteral("sim.sock"))),
          m_state(QDir(dir).filePath(QStringLiteral("sim.osd.json")))
    {
    }
    ~SimulatorDaemon()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        // A polite stop comes first and a kill follows if it times out. The last wait lets the
        // process end before QProcess is destroyed.
        m_process.terminate();
        if (!m_process.waitForFinished(kProcessWaitMs))
            m_process.kill();
        m_process.waitForFinished();
    }

    // The OSD values the monitor starts with (simulator names, device values).
    bool writeState(const QJsonObject& values)
    {
        QFile file(m_state);
        // write() returns -1 on error, so the comparison covers that as well as an empty write.
        // The file closes on return, which flushes it before the server starts.
        return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(values).toJson()) > 0;
    }

    bool start()
    {
        m_process.start(
            QStringLiteral(MONITOR_SIM_BINARY),
            {QStringLiteral("serve"), QStringLiteral("--socket"), m_socket, QStringLiteral("--state"), m_state});
        // Waits for the server's own "serving on" line, so that no client runs before it is up.
        // Other output is skipped, and a timeout or an early exit ends the loop with false.
        while (m_process.waitForReadyRead(kProcessWaitMs)) {
            if (m_process.canReadLine() && m_process.readLine().contains("serving on"))
                return true;
        }
        return false;
    }

    // The simulated monitor's current OSD values.
    QJsonObject osd() const
    {
        // Asking through a separate process shows what the monitor holds, not what the controller
        // believes. If the client fails, the object is empty and a lookup followed by toInt()
        // gives 0.
        QProcess client;
        client.start(QStringLiteral(MONITOR_SIM_BINARY), {QStringLiteral("--socket"), m_socket, QStringLiteral("osd")});
        client.waitForFinished(kProcessWaitMs);
        return QJsonDocument::fromJson(client.readAllStandardOutput()).object();
    }

    // A client command ("plug", "unplug", "writes"); its output.
    QString client(const QString& command) const
    {
        QProcess client;
        client.start(QStringLiteral(MONITOR_SIM_BINARY), {QStringLiteral("--socket"), m_socket, command});
        client.waitForFinished(kProcessWaitMs);
        return QString::fromUtf8(client.readAllStandardOutput());
    }

    const QString& socket() const { return m_socket; }

private:
    QString m_socket;
    QString m_state;
    QProcess m_process;
};

// Runs the event loop until `done` holds or the time is up.
bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    // Checks once more after the loop, so a condition met during the last round of events is not
    // reported as a timeout.
    return done();
}

// Two lower-case digits per byte, separated by one space and without "0x", so 0x4B becomes "4b".
// This has to match the lines of the "writes" command, which is why osd::formatHex is not used.
QString hexLine(std::span<const uint8_t> bytes)
{
    QStringList parts;
    for (uint8_t b : bytes)
        parts << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0'));
    return parts.join(QLatin1Char(' '));
}

}  // namespace

TEST(OsdAgainstSimulator, ControllerComesBackAfterTheMonitorIsUnpluggedAndPluggedIn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SimulatorDaemon daemon(dir.path());
    ASSERT_TRUE(daemon.writeState(QJsonObject{{"brightness", 77}}));
    ASSERT_TRUE(daemon.start());
    // Set before the plugin is registered, so the simulator's address is in place before any HID
    // call. The final 1 overwrites a value that is already there.
    setenv("TAVRIX_MONITOR_SIM", daemon.socket().toUtf8().constData(), 1);
    // A store inside the temporary directory keeps saved preferences from carrying over between
    // tests or touching real ones.
    Sp::setStoreFile(dir.filePath(QStringLiteral("preferences.json")));
    HidPluginMacOS::registerWith();

    DisplaySettingsController controller;
    ASSERT_TRUE(QCoro::waitFor(controller.initialize()));
    ASSERT_TRUE(controller.isOsdInitialized());
    controller.updateBrightness(40);
    ASSERT_EQ(daemon.osd().value(QStringLiteral("brightness")).toInt(), 40);

    daemon.client(QStringLiteral("unplug"));
    // The loss is noticed while the event loop runs, so it has to be awaited; checking right after
    // the unplug would be too early.
    ASSERT_TRUE(waitUntil([&] { return controller.isOsdLost(); }, 5000)) << "the end of the stream went unnoticed";
    EXPECT_FALSE(controller.isOsdInitialized());
    // The whole write log is compared before and after, which catches any report at all, not just
    // one for brightness.
    const QString writesBefore = daemon.client(QStringLiteral("writes"));
    controller.updateBrightness(90);  // refused: nothing reaches the monitor
    EXPECT_EQ(daemon.client(QStringLiteral("writes")), writesBefore);

    daemon.client(QStringLiteral("plug"));
    // Waits for both conditions, because being initialized again does not by itself show that
    // brightness holds the monitor's 40.
    ASSERT_TRUE(waitUntil([&] { return controller.isOsdInitialized() && controller.brightness() == 40; }, 8000))
        << "brightness " << controller.brightness() << " was not read back from the monitor";
    EXPECT_FALSE(controller.isOsdLost());

    controller.updateBrightness(65);
    const QString expected = hexLine(osd::buildSetReport(uint8_t(osd::Code::brightness), osd::percentToDevice(65)));
    // Splitting into lines makes this a whole-report match; searching the raw text would also
    // accept a longer report containing these bytes.
    EXPECT_TRUE(daemon.client(QStringLiteral("writes")).split(QLatin1Char('\n'), Qt::SkipEmptyParts).contains(expected))
        << expected.toStdString();
    EXPECT_EQ(daemon.osd().value(QStringLiteral("brightness")).toInt(), 65);

    controller.onClose();
    HidPlatform::setInstance(nullptr);
    unsetenv("TAVRIX_MONITOR_SIM");
}

TEST(OsdAgainstSimulator, SyncSetAndFactoryResetReachTheSimulatedMonitor)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SimulatorDaemon daemon(dir.path());
    // These are device values, so the checks below also cover the conversions: colorMode 2 is
    // warm, redGain 255 is 100.0 and lowBlueLight 3 is 3 * 25 = 75.
    ASSERT_TRUE(daemon.writeState(QJsonObject{{"brightness", 77},
                                              {"colorMode", 2},
                                              {"redGain", 255},
                                              {"sceneMode", 3},
                                              {"volume", 30},
                                              {"mute", 1},
                                              {"lowBlueLight", 3},
                                              {"hdrMode", 2}}));
    ASSERT_TRUE(daemon.start());
    setenv("TAVRIX_MONITOR_SIM", daemon.socket().toUtf8().constData(), 1);
    Sp::setStoreFile(dir.filePath(QStringLiteral("preferences.json")));

    HidPluginMacOS::registerWith();
    const DeviceList devices = getDeviceList();
    ASSERT_FALSE(devices.empty()) << "the simulator's hidapi stand-in was not bound";
    EXPECT_EQ(devices[0]->devicePath, QStringLiteral("sim:osd"));

    DisplaySettingsController controller;
    ASSERT_TRUE(QCoro::waitFor(controller.initialize()));
    ASSERT_TRUE(controller.isOsdInitialized());
    EXPECT_EQ(controller.brightness(), 77);
    EXPECT_EQ(controller.colorMode(), ColorMode::warm);
    EXPECT_EQ(controller.redLevel(), 100.0);
    EXPECT_EQ(controller.sceneMode(), SceneMode::movie);
    EXPECT_EQ(controller.volume(), 30);
    EXPECT_TRUE(controller.isMuted());
    EXPECT_EQ(controller.blueLightFilter(), 75);
    EXPECT_EQ(controller.hdrMode(), HDRMode::hdr2084);
    // The initial sync also stores what it read, so the preference holds the monitor's 77.
    EXPECT_EQ(QCoro::waitFor(Sp::getInt(PrefKeys::displayBrightness)), 77);

    controller.updateBrightness(40);
    controller.updateBlueLightFilter(50);
    EXPECT_EQ(daemon.osd().value(QStringLiteral("brightness")).toInt(), 40);
    // 50 / 25 = 2 device steps.
    EXPECT_EQ(daemon.osd().value(QStringLiteral("lowBlueLight")).toInt(), 2);

    controller.resetOSDMenu();
    // Reads everything back after the reset, so the checks below compare the monitor's values with
    // what the test set earlier, such as brightness 50 against 40.
    QCoro::waitFor(controller.syncAllSettingsFromDevice());
    EXPECT_EQ(controller.brightness(), 50);
    EXPECT_EQ(controller.colorMode(), ColorMode::custom);
    EXPECT_EQ(controller.redLevel(), 50.0);
    EXPECT_EQ(controller.sceneMode(), SceneMode::standard);
    EXPECT_FALSE(controller.isMuted());
    EXPECT_EQ(controller.hdrMode(), HDRMode::off);
    EXPECT_EQ(daemon.osd().value(QStringLiteral("brightness")).toInt(), 50);

    // The controller is closed while the HID instance still exists; only then are the instance and
    // the variable removed, so the next test starts without them.
    controller.onClose();
    HidPlatform::setInstance(nullptr);
    unsetenv("TAVRIX_MONITOR_SIM");
}
