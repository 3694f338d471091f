// The real compositors of GNOME and KDE run headless, each on a session of
// its own: what they report is what was asked for, and the replies recorded
// in fixtures/ for the backends' parser tests are what they really say.

#include "tests/support/headless_kwin.h"
#include "tests/support/headless_mutter.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using tavrix::test::CompositorStart;
using tavrix::test::HeadlessKWin;
using tavrix::test::HeadlessMutter;
using tavrix::test::KScreenDoctorRun;

namespace {

// A monitor of GetCurrentState: its connector and the size of its current mode.
struct MonitorSize {
    std::string connector;
    int width = 0;
    int height = 0;

    bool operator==(const MonitorSize&) const = default;
    friend void PrintTo(const MonitorSize& monitor, std::ostream* out)
    {
        *out << monitor.connector << ' ' << monitor.width << 'x' << monitor.height;
    }
};

// The monitors of a GetCurrentState reply
// (u a((ssss)a(siiddada{sv})a{sv}) a(iiduba(ssss)a{sv}) a{sv}).
std::vector<MonitorSize> currentMonitorSizes(const QDBusMessage& reply)
{
    std::vector<MonitorSize> sizes;
    const QDBusArgument monitors = reply.arguments().value(1).value<QDBusArgument>();
    monitors.beginArray();
    while (!monitors.atEnd()) {
        MonitorSize size;
        monitors.beginStructure();
        QString connector, vendor, product, serial;
        monitors.beginStructure();
        monitors >> connector >> vendor >> product >> serial;
        monitors.endStructure();
        size.connector = connector.toStdString();
        monitors.beginArray();
        while (!monitors.atEnd()) {
            QString id;
            int width = 0, height = 0;
            double refreshRate = 0, preferredScale = 0;
            QList<double> scales;
            QVariantMap properties;
            monitors.beginStructure();
            monitors >> id >> width >> height >> refreshRate >> preferredScale >> scales >> properties;
            monitors.endStructure();
            if (properties.value(QStringLiteral("is-current")).toBool()) {
                size.width = width;
                size.height = height;
            }
        }
        monitors.endArray();
        QVariantMap properties;
        monitors >> properties;
        monitors.endStructure();
        sizes.push_back(size);
    }
    monitors.endArray();
    return sizes;
}

// JSON in one layout, so that a difference shows as changed lines.
std::string normalized(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).toJson().toStdString();
}

std::string fixture(const char* name)
{
    QFile file(QStringLiteral(COMPOSITOR_FIXTURE_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? normalized(file.readAll()) : std::string("missing fixture");
}

std::string listing(const HeadlessKWin& kwin)
{
    const KScreenDoctorRun run = kwin.kscreenDoctor({QStringLiteral("-j")});
    EXPECT_TRUE(run.succeeded()) << "exit code " << run.exitCode << ": " << run.errors.toStdString();
    return normalized(run.output);
}

}  // namespace

TEST(HeadlessCompositor, MutterListsEveryVirtualMonitorWithItsSize)
{
    HeadlessMutter mutter;
    const CompositorStart started = mutter.start({{1920, 1080}, {1280, 800}});
    if (started.notInstalled())
        GTEST_SKIP() << started.reason.toStdString();
    ASSERT_TRUE(started.running()) << started.reason.toStdString();
    EXPECT_TRUE(QFileInfo(mutter.runtimeDir() + u'/' + mutter.waylandDisplay()).exists())
        << "no Wayland socket where WAYLAND_DISPLAY points";

    const QDBusMessage state = mutter.callDisplayConfig(QStringLiteral("GetCurrentState"));
    ASSERT_EQ(state.type(), QDBusMessage::ReplyMessage) << state.errorMessage().toStdString();
    EXPECT_EQ(currentMonitorSizes(state), (std::vector<MonitorSize>{{"Meta-0", 1920, 1080}, {"Meta-1", 1280, 800}}));
}

TEST(HeadlessCompositor, KWinListsItsOutputsAndTheChangesMadeThroughKScreenDoctor)
{
    HeadlessKWin kwin;
    const CompositorStart started = kwin.start(2, {1920, 1080});
    if (started.notInstalled())
        GTEST_SKIP() << started.reason.toStdString();
    ASSERT_TRUE(started.running()) << started.reason.toStdString();

    // Two 1920x1080 outputs side by side, the first one primary (a
    // difference is KWin's word against the recording: fixtures/record.sh).
    EXPECT_EQ(listing(kwin), fixture("kscreen-doctor-two-virtual-outputs.json"));

    // The second one below, turned left and primary, in one run.
    const KScreenDoctorRun change = kwin.kscreenDoctor({QStringLiteral("output.Virtual-1.position.0,1080"),
                                                        QStringLiteral("output.Virtual-1.rotation.left"),
                                                        QStringLiteral("output.Virtual-1.priority.1")});
    ASSERT_TRUE(change.succeeded()) << "exit code " << change.exitCode << ": " << change.errors.toStdString();
    EXPECT_EQ(listing(kwin), fixture("kscreen-doctor-second-rotated-below-primary.json"));
}
