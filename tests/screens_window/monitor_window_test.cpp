// The whole program in this process, on the offscreen platform, wired to the
// monitor simulator through the hidapi stand-in; the window is driven with
// synthesized mouse events as a user's mouse would, and what reached the
// monitor is read back from the simulator. The simulator is another process,
// so every wait is a bounded poll for the expected outcome.

#include "App/app/modules/display_settings/display_settings_types.h"
#include "App/app/modules/display_settings/osd_protocol.h"
#include "TAVRIX/app_session.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tavrix;

namespace {

const QString kSimulator = QStringLiteral(MONITOR_SIM_BINARY);

// Processes events until `done` holds or the time is up.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 15000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class MonitorWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // Preferences, logs and the autostart entry of this run stay in the
        // temporary home.
        for (const char* name :
             {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
            qputenv(name, m_home.path().toUtf8());
        m_socket = m_home.filePath(QStringLiteral("monitor.sock"));
        qputenv("TAVRIX_MONITOR_SIM", m_socket.toUtf8());
        m_simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_simulator.start(kSimulator, {QStringLiteral("serve"), QStringLiteral("--socket"), m_socket});
        ASSERT_TRUE(m_simulator.waitForStarted());
        ASSERT_TRUE(waitFor([&] { return QFile::exists(m_socket); })) << "the simulator did not listen";

        m_session = std::make_unique<host::AppSession>(
            host::AutostartEntry(m_home.filePath(QStringLiteral("autostart/com.tavrix.desktop.desktop")),
                                 QCoreApplication::applicationFilePath()));
        m_session->start();
        ASSERT_TRUE(waitFor([&] { return item("navMonitor") != nullptr; })) << "the home screen did not show";
    }

    void TearDown() override
    {
        m_session.reset();
        m_simulator.terminate();
        m_simulator.waitForFinished();
    }

    QQuickItem* item(const char* name)
    {
        QQuickItem* root = m_session->window().rootObject();
        return root ? root->findChild<QQuickItem*>(QLatin1String(name)) : nullptr;
    }

    // A visible item's point in window coordinates, at fractions of its size.
    QPoint at(QQuickItem* target, double fx = 0.5, double fy = 0.5)
    {
        return target->mapToScene(QPointF(target->width() * fx, target->height() * fy)).toPoint();
    }

    void click(QQuickItem* target) { QTest::mouseClick(&m_session->window(), Qt::LeftButton, {}, at(target)); }

    QByteArray simulator(const QString& command)
    {
        QProcess run;
        run.start(kSimulator, {QStringLiteral("--socket"), m_socket, command});
        EXPECT_TRUE(run.waitForFinished(10000));
        return run.readAllStandardOutput();
    }

    QJsonObject osd() { return QJsonDocument::fromJson(simulator(QStringLiteral("osd"))).object(); }

    // The set reports the monitor received, as "00 6a ..." lines.
    QStringList setReports()
    {
        QStringList reports;
        for (const QByteArray& line : simulator(QStringLiteral("writes")).split('\n')) {
            if (line.startsWith(setPrefix()))
                reports << QString::fromLatin1(line.trimmed());
        }
        return reports;
    }

    static QByteArray setPrefix()
    {
        const auto report = osd::buildSetReport(0, 0);
        return QByteArray(reinterpret_cast<const char*>(report.data()), 2).toHex(' ');
    }

    static QString setReport(osd::Code code, int value)
    {
        const auto report = osd::buildSetReport(uint8_t(code), value);
        return QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(report.data()), int(report.size())).toHex(' '));
    }

    QTemporaryDir m_home;
    QString m_socket;
    QProcess m_simulator;
    std::unique_ptr<host::AppSession> m_session;
};

TEST_F(MonitorWindow, DraggingBrightnessThenPickingMovieReachesTheMonitorAsItsSetReports)
{
    click(item("navMonitor"));
    QQuickItem* brightness = nullptr;
    ASSERT_TRUE(waitFor([&] {
        brightness = item("slider_brightness");
        return brightness && brightness->isVisible() && brightness->property("active").toBool();
    })) << "the monitor page did not show the connected monitor";
    QQuickItem* track = brightness->findChild<QQuickItem*>(QStringLiteral("sliderTrack"));
    ASSERT_TRUE(track);

    // Press at 50 %, move in small steps to 80 %, release.
    QWindow* window = &m_session->window();
    QTest::mousePress(window, Qt::LeftButton, {}, at(track, 0.5));
    for (int step = 1; step <= 30; ++step)
        QTest::mouseMove(window, at(track, 0.5 + 0.01 * step));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(track, 0.8));
    ASSERT_TRUE(waitFor([&] { return osd().value(QStringLiteral("brightness")).toInt() == 80; }))
        << "the monitor's brightness did not follow the slider";

    const QString brightnessPrefix = setReport(osd::Code::brightness, 0).left(8);
    QStringList brightnessReports;
    for (const QString& report : setReports()) {
        if (report.startsWith(brightnessPrefix))
            brightnessReports << report;
    }
    ASSERT_FALSE(brightnessReports.isEmpty());
    EXPECT_EQ(brightnessReports.last(), setReport(osd::Code::brightness, osd::percentToDevice(80)));
    EXPECT_LE(brightnessReports.size(), 31) << "at most one report per value passed, never one per pointer event";

    const int before = int(setReports().size());
    click(item("scene_movie"));
    ASSERT_TRUE(waitFor([&] {
        return osd().value(QStringLiteral("sceneMode")).toInt() == osd::toWire(display::SceneMode::movie);
    })) << "the scene tile did not reach the monitor";
    EXPECT_TRUE(
        setReports().mid(before).contains(setReport(osd::Code::sceneMode, osd::toWire(display::SceneMode::movie))));
    EXPECT_TRUE(waitFor([&] { return !brightness->property("active").toBool(); }))
        << "outside the standard scene the brightness slider is disabled";
}

}  // namespace
