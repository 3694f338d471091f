// TAVRIX's programs in the Wayland sessions of GNOME and KDE Plasma, against
// the real compositors run headless on a private session bus: relayctl and
// displayplacer find the compositor by themselves, list its monitors, and
// turn, move and promote one; the compositor's own report says it happened.
// The GNOME touchscreen mapping is written to a real GSettings. TAVRIX itself
// runs as a Wayland client of mutter with the monitor simulator: the touch
// interface stays closed, the OSD one opens, the window draws.

#include "input_relay/platform/compositor/compositor_display_system.h"
#include "input_relay/platform/desktop/qprocess_runner.h"
#include "input_relay/platform/mutter/gnome_touchscreen_setting.h"
#include "input_relay/platform/mutter/mutter_display_config.h"
#include "tests/support/child_process.h"
#include "tests/support/headless_kwin.h"
#include "tests/support/headless_mutter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace tavrix::test {
namespace {

using namespace platform;

// The exit code stays at -1 until a program has ended normally, so neither a timeout nor a crash
// can pass for success.
struct ProgramRun {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// Runs a program to its end inside the session. The session's environment is all that leads it to
// the compositor, as no address is passed. Output is collected by QProcess during the wait and
// read once at the end. On a timeout the process is ended before its object goes away.
ProgramRun runIn(const HeadlessSession& session, const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(session.environment());
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForFinished(60000)) {
        endChildProcess(process);
        run.errors = "did not finish";
        return run;
    }
    // After a crash exitCode() has no useful meaning, so it is replaced by -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}

// The displays relayctl lists, by their place: "x,y WxH" -> displayId.
std::map<QString, int64_t> listedDisplays(const HeadlessSession& session, int64_t* mainId = nullptr)
{
    const ProgramRun run = runIn(session, RELAYCTL_BINARY, {"getDisplayInfo"});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    std::map<QString, int64_t> displays;
    // Output that is not a JSON array yields no elements here, so the map stays empty and the
    // callers' size checks fail.
    for (const QJsonValue& value : QJsonDocument::fromJson(run.output).array()) {
        const QJsonObject display = value.toObject();
        // Whole numbers print without a decimal point, giving keys such as "1920,0 1280x800".
        const QString place = QStringLiteral("%1,%2 %3x%4")
                                  .arg(display.value("x").toDouble())
                                  .arg(display.value("y").toDouble())
                                  .arg(display.value("width").toDouble())
                                  .arg(display.value("height").toDouble());
        // Two displays reported at the same place and size would share a key and shrink the map,
        // which the callers' check for two entries would notice.
        displays[place] = display.value("displayId").toInteger();
        // When no display is marked as main the caller's value is left alone, so callers start it
        // at 0.
        if (mainId && display.value("isMain").toBool())
            *mainId = display.value("displayId").toInteger();
    }
    return displays;
}

// Each test gets a compositor of its own, so a layout changed by one test is not seen by the next.
class MutterSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two monitors of different sizes placed side by side: Meta-0 at 0,0 and Meta-1 to its
        // right at x 1920. A missing mutter skips the test, but one that is installed and does not
        // start fails it.
        const CompositorStart started = mutter.start({{1920, 1080}, {1280, 800}});
        if (started.notInstalled())
            GTEST_SKIP() << started.reason.toStdString();
        ASSERT_TRUE(started.running()) << started.reason.toStdString();
    }

    HeadlessMutter mutter;
};

TEST_F(MutterSession, RelayctlAndDisplayplacerChangeTheLayoutMutterReports)
{
    int64_t mainId = 0;
    const auto displays = listedDisplays(mutter, &mainId);
    ASSERT_EQ(displays.size(), 2u) << "relayctl lists mutter's two monitors";
    // Asserted before at() is used below, which would throw on a missing key.
    ASSERT_TRUE(displays.count("0,0 1920x1080"));
    ASSERT_TRUE(displays.count("1920,0 1280x800"));
    const int64_t side = displays.at("1920,0 1280x800");
    EXPECT_EQ(mainId, displays.at("0,0 1920x1080"));

    const ProgramRun list = runIn(mutter, DISPLAYPLACER_BINARY, {"list"});
    ASSERT_EQ(list.exitCode, 0) << list.errors.toStdString();
    EXPECT_TRUE(list.output.contains("Resolution: 1280x800")) << list.output.toStdString();
    EXPECT_TRUE(list.output.contains("Rotation: 0")) << list.output.toStdString();

    // Upright, then moved below the main display and made main itself.
    const QString id = QString::number(side);
    const ProgramRun turned = runIn(mutter, DISPLAYPLACER_BINARY, {"id:" + id + " degree:90"});
    ASSERT_EQ(turned.exitCode, 0) << turned.errors.toStdString();
    // The values are x, y, transform and whether the monitor is the primary one. Turning it must
    // not move it or change which is primary.
    EXPECT_EQ(mutter.placements()["Meta-1"], (MutterPlacement{1920, 0, 3, false}))
        << "a quarter turn right is transform 3";

    // Both origins go in one command, so the layout changes in a single step. The side display at
    // 0,0 becomes the main one, and the old main, 1080 high, ends exactly at its upper edge when
    // placed at y -1080.
    const ProgramRun moved =
        runIn(mutter, DISPLAYPLACER_BINARY,
              {"id:" + id + " origin:(0,0)", "id:" + QString::number(mainId) + " origin:(0,-1080)"});
    ASSERT_EQ(moved.exitCode, 0) << moved.errors.toStdString();
    const auto layout = mutter.placements();
    // Mutter reports the same arrangement counted from the top left corner of the whole layout.
    // The requested -1080 and 0 are both shifted by 1080, giving 0 and 1080.
    EXPECT_EQ(layout.at("Meta-0"), (MutterPlacement{0, 0, 0, false}));
    EXPECT_EQ(layout.at("Meta-1"), (MutterPlacement{0, 1080, 3, true}));

    int64_t newMain = 0;
    // relayctl counts from the main display instead, so mutter's 0,1080 reads as 0,0 and its 0,0
    // as 0,-1080. The quarter turn swaps 1280x800 to 800x1280.
    const auto after = listedDisplays(mutter, &newMain);
    EXPECT_EQ(newMain, side);
    EXPECT_TRUE(after.count("0,0 800x1280")) << "the main display is at the origin, turned";
    EXPECT_TRUE(after.count("0,-1080 1920x1080"));
}

TEST_F(MutterSession, AChangeMadeElsewhereIsAnnounced)
{
    // This object lives in the test process and listens on the session's bus, while the change
    // below is made by a separate displayplacer process. Only an announcement from the compositor
    // can connect the two.
    compositor::CompositorDisplaySystem displays(std::make_unique<mutter::MutterDisplayConfig>(mutter.sessionBus()));
    std::vector<std::pair<DisplayId, uint32_t>> heard;
    ReconfigurationToken token = 0;
    ASSERT_EQ(displays.registerReconfigurationCallback(
                  [&](DisplayId id, uint32_t flags) {
                      heard.push_back({id, flags});
                  },
                  &token),
              DisplayError::NoError);
    // The id is worked out from the connector name, and displayplacer accepts the same number, so
    // both processes agree on it without exchanging anything.
    const DisplayId side = compositor::displayIdFor("Meta-1");
    const ProgramRun turned = runIn(mutter, DISPLAYPLACER_BINARY, {"id:" + QString::number(side) + " degree:180"});
    ASSERT_EQ(turned.exitCode, 0) << turned.errors.toStdString();
    const QDeadlineTimer deadline(10000);
    // The announcement is delivered through the event loop, so the loop has to be run by hand
    // while waiting, for at most ten seconds.
    while (heard.empty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_FALSE(heard.empty()) << "MonitorsChanged did not reach the callbacks";
    EXPECT_EQ(heard.back().first, side);
    // The flags are a bit set, so only the bit of interest is tested and others may be set too.
    EXPECT_TRUE(heard.back().second & DisplayChange::SetMode);
    // The callback writes to heard, which is destroyed before displays. Removing it first keeps a
    // late announcement from reaching a vector that is gone.
    displays.removeReconfigurationCallback(token);
}

TEST_F(MutterSession, TheTouchscreenIsMappedInGSettingsAndGivenBack)
{
    if (QStandardPaths::findExecutable("gsettings").isEmpty())
        GTEST_SKIP() << "gsettings is not installed";
    // GSettings of the session: the keyfile backend in its configuration folder.
    const QProcessEnvironment session = mutter.environment();
    // Set on the test process itself, because neither the runner nor the setting is given the
    // session's environment. Without these, gsettings would work on the configuration of whoever
    // runs the tests.
    for (const char* name : {"GSETTINGS_BACKEND", "XDG_CONFIG_HOME", "HOME", "XDG_RUNTIME_DIR"})
        qputenv(name, session.value(name).toUtf8());
    QProcessRunner processes;
    compositor::CompositorDisplaySystem displays(std::make_unique<mutter::MutterDisplayConfig>(mutter.sessionBus()));
    mutter::GnomeTouchscreenSetting setting(processes, QStandardPaths::findExecutable("gsettings"), displays);
    // Reads the value back with a separate gsettings run rather than asking the object under test.
    // The output ends in a newline, hence the trimming.
    const auto stored = [&] {
        const ProcessResult got =
            processes.run("gsettings", {"get", mutter::touchscreenSettingPath(0x1a86, 0xe5e3), "output"}, 10000);
        return QString::fromUtf8(got.standardOutput).trimmed();
    };

    EXPECT_EQ(setting.mapToDisplay(compositor::displayIdFor("Meta-1")), true);
    // GNOME identifies the output by vendor, product and serial, not by connector name, so
    // "Meta-1" does not appear in the value.
    EXPECT_EQ(stored(), "['MetaVendor', 'MetaVirtualMonitor', '0x01']");
    // Finding the entry in this file proves that the value went to the session's own configuration
    // folder. The ids 0x1a86 and 0xe5e3 appear in the path as "1a86:e5e3".
    QFile keyfile(QDir(session.value("XDG_CONFIG_HOME")).filePath("glib-2.0/settings/keyfile"));
    ASSERT_TRUE(keyfile.open(QIODevice::ReadOnly)) << "GSettings wrote nothing where the session keeps it";
    EXPECT_TRUE(keyfile.readAll().contains("[org/gnome/desktop/peripherals/touchscreens/1a86:e5e3]"));

    EXPECT_EQ(setting.mapToDisplay(12345), false) << "an unknown display maps nothing";
    // A mapping that fails must leave the earlier one in place.
    EXPECT_EQ(stored(), "['MetaVendor', 'MetaVirtualMonitor', '0x01']");
    EXPECT_TRUE(setting.unmap());
    EXPECT_EQ(stored(), "['', '', '']");
}

// TAVRIX on GNOME under Wayland, with the simulated monitor plugged in.
TEST_F(MutterSession, TavrixLeavesTouchToTheCompositorAndOpensTheOsdInterface)
{
    QTemporaryDir dir;
    const QString socket = dir.filePath("monitor.sock");
    QProcess simulator;
    simulator.start(MONITOR_SIM_BINARY, {"serve", "--socket", socket});
    ASSERT_TRUE(simulator.waitForStarted(5000));
    // Each command runs as a short-lived client talking to the serving simulator over the socket.
    // A client that fails simply returns whatever it printed, possibly nothing.
    const auto simulatorCommand = [&](const QStringList& arguments) {
        QProcess client;
        client.start(MONITOR_SIM_BINARY, QStringList{"--socket", socket} + arguments);
        client.waitForFinished(30000);
        return client.readAllStandardOutput();
    };
    QDeadlineTimer started(10000);
    // waitForStarted only tells that the process runs. The socket file appears later, and a client
    // needs it to connect.
    while (!QFile::exists(socket) && !started.hasExpired())
        QThread::msleep(20);
    // The monitor is plugged in before TAVRIX starts, so it is there from its first look.
    simulatorCommand({"plug"});

    QProcessEnvironment env = mutter.environment();
    env.insert("LD_LIBRARY_PATH", MONITOR_SIM_LIB_DIR);
    env.insert("TAVRIX_MONITOR_SIM", socket);
    env.insert("TAVRIX_REPORT_FIRST_FRAME", "1");
    // Qt Quick draws without a GPU, which a headless session may not have.
    env.insert("QT_QUICK_BACKEND", "software");
    env.insert("LANGUAGE", "en_US");
    env.remove("QT_QPA_PLATFORM");  // TAVRIX chooses Wayland by itself
    // stdbuf preloads a library; a sanitizer build must accept that.
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    QProcess tavrix;
    tavrix.setProcessEnvironment(env);
    // Standard output and error share one stream, so the searches below need not know which of
    // them a message was written to.
    tavrix.setProcessChannelMode(QProcess::MergedChannels);
    // Output to a pipe is normally held back in blocks. Line buffering lets the first frame
    // message arrive while the program is still running, not only at its end.
    tavrix.start("stdbuf", {"-oL", "-eL", TAVRIX_BINARY});
    ASSERT_TRUE(tavrix.waitForStarted(10000));

    QByteArray console;
    QByteArray status;
    const QDeadlineTimer deadline(60000);
    // Polls until the window has drawn and the OSD interface is open, in whichever order they
    // happen. The wait for output paces the loop at up to 200 ms, and the deadline ends it with
    // the checks below left to say what was missing.
    while (!deadline.hasExpired()) {
        tavrix.waitForReadyRead(200);
        console += tavrix.readAll();
        status = simulatorCommand({"status"});
        if (console.contains("first frame at") && status.contains("\"osdHandles\": 1"))
            break;
    }
    // TAVRIX is ended before the simulator it talks to, and its remaining output is read
    // afterwards. The status keeps the last answer from while it was running.
    endChildProcess(tavrix);
    console += tavrix.readAll();
    endChildProcess(simulator);
    const std::string seen = console.right(6000).toStdString();
    EXPECT_TRUE(console.contains("first frame at")) << "the window did not draw on mutter:\n" << seen;
    EXPECT_TRUE(status.contains("\"osdHandles\": 1")) << status.toStdString() << seen;
    // Taken from the same status as the OSD count, so it shows the touch interface closed while
    // the OSD one was already open.
    EXPECT_TRUE(status.contains("\"touchHandles\": 0")) << status.toStdString();
    EXPECT_TRUE(console.contains("Wayland")) << seen;
    EXPECT_FALSE(console.contains("HID设备连接成功")) << "the touch service took the touch interface:\n" << seen;
}

class KWinSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both outputs have the same size, so only their position tells them apart in the tests.
        const CompositorStart started = kwin.start(2, {1920, 1080});
        if (started.notInstalled())
            GTEST_SKIP() << started.reason.toStdString();
        ASSERT_TRUE(started.running()) << started.reason.toStdString();
    }

    // kscreen-doctor's own report: name -> "x,y rotation priority".
    std::map<QString, QString> kscreenLayout()
    {
        // Asks KWin through a tool of KDE's own, so the result does not depend on the code being
        // tested.
        const KScreenDoctorRun run = kwin.kscreenDoctor({"-j"});
        EXPECT_TRUE(run.succeeded()) << run.errors.toStdString();
        std::map<QString, QString> layout;
        for (const QJsonValue& value : QJsonDocument::fromJson(run.output).object().value("outputs").toArray()) {
            const QJsonObject output = value.toObject();
            const QJsonObject pos = output.value("pos").toObject();
            // A rotation of 1 means not turned and 8 a quarter turn right; priority 1 marks the
            // main output. "0,1080 8 1" is thus a turned main output at 0,1080.
            layout[output.value("name").toString()] = QStringLiteral("%1,%2 %3 %4")
                                                          .arg(pos.value("x").toInt())
                                                          .arg(pos.value("y").toInt())
                                                          .arg(output.value("rotation").toInt())
                                                          .arg(output.value("priority").toInt());
        }
        return layout;
    }

    HeadlessKWin kwin;
};

TEST_F(KWinSession, RelayctlAndDisplayplacerChangeTheLayoutKWinReports)
{
    int64_t mainId = 0;
    const auto displays = listedDisplays(kwin, &mainId);
    ASSERT_EQ(displays.size(), 2u) << "relayctl lists KWin's two outputs";
    ASSERT_TRUE(displays.count("0,0 1920x1080"));
    ASSERT_TRUE(displays.count("1920,0 1920x1080"));
    const int64_t side = displays.at("1920,0 1920x1080");

    const QString id = QString::number(side);
    const ProgramRun turned = runIn(kwin, DISPLAYPLACER_BINARY, {"id:" + id + " degree:90"});
    ASSERT_EQ(turned.exitCode, 0) << turned.errors.toStdString();
    // Rotation becomes 8 while position and priority stay, so the output is still second in rank.
    EXPECT_EQ(kscreenLayout()["Virtual-1"], "1920,0 8 2") << "turned right, still beside the first";

    const ProgramRun moved =
        runIn(kwin, DISPLAYPLACER_BINARY,
              {"id:" + id + " origin:(0,0)", "id:" + QString::number(mainId) + " origin:(0,-1080)"});
    ASSERT_EQ(moved.exitCode, 0) << moved.errors.toStdString();
    const auto layout = kscreenLayout();
    // As with mutter, the compositor counts from the layout's top left corner, so the requested
    // -1080 and 0 come back as 0 and 1080. The priorities have changed places because the side
    // output is now the main one.
    EXPECT_EQ(layout.at("Virtual-0"), "0,0 1 2");
    EXPECT_EQ(layout.at("Virtual-1"), "0,1080 8 1");

    int64_t newMain = 0;
    // relayctl puts the new main display at the origin, with 1920x1080 swapped to 1080x1920 by the
    // turn.
    const auto after = listedDisplays(kwin, &newMain);
    EXPECT_EQ(newMain, side);
    EXPECT_TRUE(after.count("0,0 1080x1920"));
}

}  // namespace
}  // namespace tavrix::test
