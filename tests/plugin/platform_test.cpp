// Backend choice, outside programs and the desktop workspace.

#include "input_relay/platform/backends.h"
#include "input_relay/platform/display_system.h"
#include "input_relay/platform/desktop/desktop_workspace.h"
#include "input_relay/platform/desktop/qprocess_runner.h"
#include "input_relay/platform/sim/sim_process_runner.h"
#include "input_relay/platform/sim/sim_sleeper.h"
#include "input_relay/plugin_log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavrix;
using namespace tavrix::platform;

namespace {

// Sets or clears an environment variable for one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

TEST(PluginLog, TimestampIsLocalDateTimeWithMilliseconds)
{
    const QString stamp = input_relay::getTimestampString();
    EXPECT_TRUE(QRegularExpression(R"(^\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}\]$)").match(stamp).hasMatch())
        << stamp.toStdString();
}

// The stamp is the local time of the zone in force at the call: one zone
// after another (a stamp still in the previous zone would be hours off).
TEST(PluginLog, TimestampFollowsTheZoneInForce)
{
    struct Zone {
        const char* tz;
        int offsetSeconds;  // east of UTC
    };
    for (const Zone zone : {Zone{"UTC0", 0}, Zone{"ABC-14", 14 * 3600}, Zone{"XYZ+11:30", -(11 * 3600 + 1800)}}) {
        ScopedEnv tz("TZ", zone.tz);
        auto zoneNow = [&zone] {
            const QDateTime utc = QDateTime::currentDateTimeUtc().addSecs(zone.offsetSeconds);
            return QStringLiteral("[%1]").arg(utc.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
        };
        const QString before = zoneNow();
        const QString stamp = input_relay::getTimestampString();
        const QString after = zoneNow();
        EXPECT_LE(before, stamp) << zone.tz;
        EXPECT_LE(stamp, after) << zone.tz;
    }
}

// A deferred line goes out when it ends, or first when another line (or
// another deferred one) comes in the meantime; its text is built once.
TEST(PluginLog, DeferredLineKeepsItsPlaceAmongTheLines)
{
    QStringList logs;
    input_relay::ScopedPluginLogCapture capture([&logs](const QString& l) { logs.append(l); });
    int built = 0;
    auto text = [&built](const char* t) {
        return [&built, t] {
            ++built;
            return QString::fromUtf8(t);
        };
    };
    {
        input_relay::DeferredPluginLine alone(text(" alone"));
        EXPECT_TRUE(logs.isEmpty()) << "written before its end";
    }
    {
        input_relay::DeferredPluginLine first(text(" first"));
        input_relay::pluginLog(QStringLiteral(" during"));
        input_relay::DeferredPluginLine second(text(" second"));
        input_relay::DeferredPluginLine third(text(" third"));
        third.write();
        input_relay::pluginLog(QStringLiteral(" after"));
    }
    EXPECT_EQ(logs, (QStringList{" alone", " first", " during", " second", " third", " after"}));
    EXPECT_EQ(built, 4);
}

TEST(CreatePlatform, SimWhenForcedOrAsked)
{
    EXPECT_EQ(createPlatform("sim")->name, "sim");
    ScopedEnv env("TAVRIX_PLATFORM", "sim");
    EXPECT_EQ(createPlatform()->name, "sim");
}

TEST(CreatePlatform, X11WithoutADisplayFallsBackToSimWithALine)
{
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    QStringList logs;
    input_relay::ScopedPluginLogCapture capture([&logs](const QString& l) { logs.append(l); });
    const auto platform = createPlatform("x11");
    EXPECT_EQ(platform->name, "sim");
    EXPECT_EQ(logs.size(), 1);
    // Automatic choice without a display: sim, without complaint.
    ScopedEnv choice("TAVRIX_PLATFORM", nullptr);
    EXPECT_EQ(createPlatform()->name, "sim");
    EXPECT_EQ(logs.size(), 1);
}

TEST(CreatePlatform, SimPlatformHasEveryFacility)
{
    const auto p = createSimPlatform();
    EXPECT_TRUE(p->sleeper && p->processes && p->workspace && p->events && p->displays && p->colors);
}

TEST(CreatePlatform, UnreadableFixtureFallsBackToTheDefaultLayout)
{
    QStringList logs;
    input_relay::ScopedPluginLogCapture capture([&logs](const QString& l) { logs.append(l); });
    const auto p = createSimPlatform("/nonexistent/layout.json");
    ASSERT_TRUE(p->displays);
    const auto active = p->displays->activeDisplays();
    ASSERT_TRUE(active.has_value());
    EXPECT_FALSE(active->empty());
}

TEST(SimSleeper, RecordsPausesAndAdvancesOnlyForPositiveFiniteOnes)
{
    sim::SimSleeper sleeper;
    const uint64_t t0 = sleeper.monotonicNs();
    sleeper.sleepMs(52);
    sleeper.sleepMs(0);
    sleeper.sleepMs(-5);
    sleeper.sleepMs(std::numeric_limits<double>::infinity());
    sleeper.sleepMs(0.0000004);  // below a nanosecond
    EXPECT_EQ(sleeper.monotonicNs() - t0, 52'000'000u);
    EXPECT_EQ(sleeper.pauses().size(), 5u);
}

TEST(SimProcessRunner, UnscriptedProgramsDoNotExist)
{
    sim::SimProcessRunner runner;
    EXPECT_FALSE(runner.run("/usr/bin/open", {"-b", "x"}).started);
    EXPECT_FALSE(runner.startDetached("/usr/bin/open", {}));
    runner.setResult("/bin/tool", ProcessResult{true, 0, "out", {}});
    EXPECT_EQ(runner.run("/bin/tool", {}).standardOutput, QByteArray("out"));
    EXPECT_TRUE(runner.startDetached("/bin/tool", {}));
    ASSERT_EQ(runner.invocations().size(), 4u);
    EXPECT_TRUE(runner.invocations()[1].detached);
}

TEST(QProcessRunner, MissingProgramIsNotStarted)
{
    QProcessRunner runner;
    const ProcessResult r = runner.run("/usr/bin/osascript-does-not-exist", {"-e", "x"});
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(runner.startDetached("/nonexistent/program", {}));
}

// A program this platform does not have (the original platform's system
// profiler, on every display enumeration) is looked up, not started: no
// descriptor may stay behind however often it is asked for. A name is
// looked up on PATH.
TEST(QProcessRunner, MissingProgramsLeaveNoDescriptorsBehind)
{
    QProcessRunner runner;
    const auto openDescriptors = [] {
        return QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::System).size();
    };
    const qsizetype before = openDescriptors();
    for (int i = 0; i < 200; ++i) {
        EXPECT_FALSE(runner.run("/usr/sbin/system_profiler", {"SPDisplaysDataType", "-xml"}, 1000).started);
        EXPECT_FALSE(runner.run("no-such-program-on-path", {}).started);
        EXPECT_FALSE(runner.startDetached("/nonexistent/program", {}));
    }
    EXPECT_EQ(openDescriptors(), before);

    const ProcessResult onPath = runner.run("sh", {"-c", "exit 4"});
    EXPECT_TRUE(onPath.started);
    EXPECT_EQ(onPath.exitCode, 4);
    QTemporaryDir dir;
    const QString notExecutable = dir.filePath("script.sh");
    QFile file(notExecutable);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nexit 0\n");
    file.close();
    EXPECT_FALSE(runner.run(notExecutable, {}).started);
    EXPECT_FALSE(runner.run(dir.path(), {}).started) << "a folder is no program";
}

TEST(QProcessRunner, CollectsOutputAndExitCode)
{
    QProcessRunner runner;
    const ProcessResult r = runner.run("/bin/sh", {"-c", "echo out; echo err >&2; exit 3"});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.standardOutput, QByteArray("out\n"));
    EXPECT_EQ(r.standardError, QByteArray("err\n"));
}

TEST(DesktopWorkspace, PathsApplicationsAndTrust)
{
    sim::SimProcessRunner processes;
    bool trusted = false;
    DesktopWorkspace workspace(processes, [&trusted] { return trusted; });
    QTemporaryDir dir;
    const QString script = dir.filePath("app.sh");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();

    EXPECT_TRUE(workspace.pathExists(dir.path()));
    EXPECT_FALSE(workspace.pathExists(dir.filePath("missing")));
    EXPECT_FALSE(workspace.pathExists({}));
    EXPECT_FALSE(workspace.launchApplication(script));      // not executable
    EXPECT_FALSE(workspace.launchApplication(dir.path()));  // a folder is no program
    EXPECT_TRUE(processes.invocations().empty());
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    processes.setResult(script, ProcessResult{true, 0, {}, {}});
    EXPECT_TRUE(workspace.launchApplication(script));
    EXPECT_FALSE(workspace.launchApplicationByBundleId("com.apple.exposelauncher"));
    EXPECT_FALSE(workspace.sendApplicationAction("showMissionControl:"));
    EXPECT_FALSE(workspace.postNotification("com.apple.exposelauncher.activate"));

    EXPECT_FALSE(workspace.isAccessibilityTrusted());
    trusted = true;
    EXPECT_TRUE(workspace.isAccessibilityTrusted());
    EXPECT_TRUE(workspace.requestAccessibilityTrust());
}

}  // namespace
