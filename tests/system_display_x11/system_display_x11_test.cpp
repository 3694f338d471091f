// The display tool, the display tool client, the system display controller
// and relayctl on Xorg with the dummy driver: two outputs, the second with the
// touch monitor's EDID. One server serves the whole suite (the system display
// functions bind to the first display they see); each test starts from the
// same layout.

#include "App/app/services/system_display_controller.h"
#include "App/core/console.h"
#include "App/core/controller_registry.h"
#include "App/display_tool/display_placer_text.h"
#include "App/display_tool/ffi_api.h"
#include "App/home_controller.h"
#include "App/relay_client/input_relay.h"
#include "App/utils/sp.h"
#include "engine/local_messenger.h"
#include "engine/plugin_registrar.h"
#include "input_relay/input_relay_plugin.h"
#include "input_relay/platform/platform.h"
#include "tests/support/x_test_server.h"
#include "tests/system_display/task_pump.h"
#include "tests/support/virtual_scheduler.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

using namespace tavrix;
using namespace tavrix::test;

namespace {

const QString kBin = QStringLiteral(TAVRIX_BUNDLE_BIN_DIR);

class SystemDisplayX11 : public ::testing::Test {
protected:
    static inline XTestServer* server = nullptr;
    static inline bool usable = false;

    // Stopped at exit, after the display functions' own connection to it has
    // closed: that connection lives as long as the process, and was opened
    // after the server started.
    static XTestServer& sharedServer()
    {
        static XTestServer instance;
        return instance;
    }

    static void SetUpTestSuite()
    {
        server = &sharedServer();
        usable = server->start() && server->multiOutput() && !QStandardPaths::findExecutable("xrandr").isEmpty();
        if (!usable)
            return;
        qputenv("DISPLAY", server->display());
        qputenv("TAVRIX_PLATFORM", "x11");
        usable = server->xrandr({"--addmode", "DUMMY1", "1920x1200"})
            && server->xrandr({"--addmode", "DUMMY1", "1920x1080"})
            && server->writeEdid("DUMMY1", touchMonitorEdid("TAVRIX Touch", 7));
    }
    void SetUp() override
    {
        if (!usable)
            GTEST_SKIP() << "no Xorg with the dummy driver and xrandr here";
        ASSERT_TRUE(server->xrandr({"--output", "DUMMY0", "--pos", "0x0", "--primary", "--output", "DUMMY1", "--mode",
                                    "1920x1200", "--rotate", "normal", "--right-of", "DUMMY0"}));
        main = server->outputNamed("DUMMY0");
        touch = server->outputNamed("DUMMY1");
        ASSERT_TRUE(main && touch);
        previousConsole = Console::setSink([this](const QString& line) { console.push_back(line); });
    }
    void TearDown() override
    {
        if (previousConsole)
            Console::setSink(previousConsole);
    }

    static QProcessEnvironment environment()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", QString::fromLatin1(server->display()));
        env.insert("TAVRIX_PLATFORM", "x11");
        return env;
    }
    struct Run {
        int exitCode = -1;
        QString out, err;
    };
    static Run run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    // "DUMMY1 connected 1920x1080+1024+0 ..." as xrandr prints it.
    static QString xrandrLine(const QString& output)
    {
        const Run query = run("xrandr", {"--query"});
        for (const QString& line : query.out.split('\n'))
            if (line.startsWith(output + " "))
                return line;
        return {};
    }
    static QSize rootSize()
    {
        Display* peer = XOpenDisplay(server->display().constData());
        if (!peer)
            return {};
        const QSize size(DisplayWidth(peer, DefaultScreen(peer)), DisplayHeight(peer, DefaultScreen(peer)));
        XCloseDisplay(peer);
        return size;
    }
    bool printed(const QString& fragment) const
    {
        return std::any_of(console.begin(), console.end(), [&](const QString& l) { return l.contains(fragment); });
    }

    unsigned long main = 0;
    unsigned long touch = 0;
    std::vector<QString> console;
    Console::Sink previousConsole;
    VirtualScheduler clock;
    display_tool::DisplayServices services{QStringLiteral(TAVRIX_DISPLAY_SERVICES_LIB),
                                           QStringLiteral(TAVRIX_DISPLAY_SERVICES_LIB)};
    FfiApi ffi{clock, services, kBin + "/TAVRIX"};

    bool call(QCoro::Task<bool> task)
    {
        std::optional<bool> result;
        auto holder = storeResult(std::move(task), &result);
        // The tool answers clearly here (0 or a refusal): no verification wait.
        pumpUntil(clock, [&] { return result.has_value(); });
        return result.value_or(false);
    }
};

TEST_F(SystemDisplayX11, ListingShowsBothOutputsWithTheirIdsOriginsAndModes)
{
    const Run list = run(kBin + "/displayplacer", {"list"});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    const auto first = display_tool::parseDisplayPlacerOutput(list.out, int64_t(main));
    const auto second = display_tool::parseDisplayPlacerOutput(list.out, int64_t(touch));
    ASSERT_TRUE(first && second) << list.out.toStdString();
    // Where the server put DUMMY1: "DUMMY1 connected 1920x1200+X+Y ...".
    const auto placed = QRegularExpression("(\\d+)x(\\d+)\\+(\\d+)\\+(\\d+)").match(xrandrLine("DUMMY1"));
    ASSERT_TRUE(placed.hasMatch());
    EXPECT_EQ(first->persistentId, "DUMMY0") << "no EDID: the output name";
    EXPECT_EQ(first->origin, "(0,0)");
    EXPECT_TRUE(list.out.contains("Origin: (0,0) - main display"));
    EXPECT_EQ(second->persistentId, "1EE44140-00000007");
    EXPECT_EQ(second->origin, QString("(%1,%2)").arg(placed.captured(3), placed.captured(4)));
    EXPECT_EQ(second->resolution, "1920x1200");
    EXPECT_EQ(second->hertz, 60);
    EXPECT_EQ(second->scaling, "off");
    EXPECT_EQ(second->rotation, 0);
    EXPECT_TRUE(list.out.contains(QRegularExpression("mode \\d+: res:1920x1200 hz:60 color_depth:8 <-- current mode")));

    // The contextual ids are the plugin's display ids.
    const Run info = run(kBin + "/relayctl", {"getDisplayInfo"});
    ASSERT_EQ(info.exitCode, 0);
    EXPECT_TRUE(info.out.contains(QString("\"displayId\":%1").arg(main))) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QString("\"displayId\":%1").arg(touch)));
}

TEST_F(SystemDisplayX11, UnknownScreenOrModeExitsWithTheMessagesTheClientRecognises)
{
    const Run unknown = run(kBin + "/displayplacer", {"id:NOPE res:1920x1080 hz:60"});
    EXPECT_NE(unknown.exitCode, 0);
    EXPECT_TRUE(unknown.err.contains("Screen ID NOPE could not find")) << unknown.err.toStdString();
    const Run badMode = run(kBin + "/displayplacer", {"id:1EE44140-00000007 res:1234x567 hz:60"});
    EXPECT_NE(badMode.exitCode, 0);
    EXPECT_TRUE(badMode.err.contains("could not find res:1234x567"));
    const Run help = run(kBin + "/displayplacer", {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("displayplacer list"));
}

TEST_F(SystemDisplayX11, AResolutionChangeReachesTheServerAndTheControllerSeesIt)
{
    // The controller over the real plugin on this server.
    QTemporaryDir dir;
    Sp::setStoreFile(dir.filePath("preferences.json"));
    engine::LocalMessengerPair pair;
    engine::PluginRegistry plugins(pair.first());
    input_relay::InputRelayPlugin::registerWith(plugins.registrarForPlugin(input_relay::kPluginKey),
                                                platform::createPlatform("x11"), {});
    InputRelay::attach(&pair.second());
    ControllerRegistry registry;
    HomeController home(registry, clock, ffi);
    SystemDisplayController controller(registry, clock, ffi, &home);
    const auto settle = [&] {
        do
            clock.runDue();
        while (pair.deliverAll() > 0);
    };
    controller.onInit();
    settle();
    const auto touchInfo = [&]() -> std::optional<DisplayInfo> {
        for (const auto& d : controller.displays())
            if (d.displayId == int64_t(touch))
                return d;
        return std::nullopt;
    };
    ASSERT_TRUE(touchInfo());
    EXPECT_EQ(touchInfo()->height, 1200);

    EXPECT_TRUE(call(ffi.ffiSetDisplayResolution(int64_t(touch), 1920, 1080, 60.0)));
    EXPECT_TRUE(xrandrLine("DUMMY1").contains(" 1920x1080+")) << xrandrLine("DUMMY1").toStdString();

    clock.advance(SystemDisplayController::kCheckIntervalMs);
    settle();
    EXPECT_TRUE(printed("检测到显示器配置变化，自动刷新界面"));
    ASSERT_TRUE(touchInfo());
    EXPECT_EQ(touchInfo()->height, 1080);

    controller.onClose();
    settle();
    InputRelay::attach(nullptr);
}

TEST_F(SystemDisplayX11, ARotationTheServerRefusesGivesFalseAndKeepsTheScreenSize)
{
    const QSize before = rootSize();
    EXPECT_FALSE(call(ffi.ffiSetDisplayRotation(int64_t(touch), 90)));
    EXPECT_TRUE(printed("❌ 备用方案旋转设置失败: ")) << "the tool's refusal";
    EXPECT_EQ(rootSize(), before) << "the root window did not stay enlarged";
    EXPECT_TRUE(xrandrLine("DUMMY1").contains(" 1920x1200+"));
    EXPECT_FALSE(call(ffi.ffiSetDisplayRotation(int64_t(main), 45)));
}

TEST_F(SystemDisplayX11, DisplayplacerPlacesScreensTogetherAndPutsBackWhatTheServerRefuses)
{
    const QString tool = kBin + "/displayplacer";
    const Run before = run(tool, {"list"});
    ASSERT_EQ(before.exitCode, 0);
    const QString restore = before.out.section('\n', 2, 2);
    const QSize root = rootSize();
    const QString mainLine = xrandrLine("DUMMY0");
    const int mainWidth = QRegularExpression(" (\\d+)x\\d+\\+").match(mainLine).captured(1).toInt();
    ASSERT_GT(mainWidth, 0) << mainLine.toStdString();

    // The new main display given last: it goes to the left edge of the root
    // window, the old one right of it, with no strip left over.
    const Run swap = run(tool, {QString("id:DUMMY0 origin:(1920,0)"), "id:1EE44140-00000007 origin:(0,0)"});
    EXPECT_EQ(swap.exitCode, 0) << swap.err.toStdString();
    EXPECT_TRUE(xrandrLine("DUMMY1").contains(" primary 1920x1200+0+0")) << xrandrLine("DUMMY1").toStdString();
    EXPECT_TRUE(xrandrLine("DUMMY0").contains(QString("+1920+0"))) << xrandrLine("DUMMY0").toStdString();
    EXPECT_EQ(rootSize(), root);

    // The restore line printed before brings back the first layout.
    QStringList arguments = restore.mid(QString("displayplacer \"").size()).split("\" \"");
    arguments.last().chop(1);
    const Run restored = run(tool, arguments);
    EXPECT_EQ(restored.exitCode, 0) << restored.err.toStdString();
    EXPECT_EQ(run(tool, {"list"}).out, before.out);

    // The dummy driver turns nothing: the resolution set first is put back.
    const Run turned = run(tool, {"id:1EE44140-00000007 res:1920x1080 degree:90"});
    EXPECT_EQ(turned.exitCode, 3);
    EXPECT_TRUE(turned.err.contains("the changes already made were undone")) << turned.err.toStdString();
    EXPECT_TRUE(xrandrLine("DUMMY1").contains(QString(" 1920x1200+%1+0").arg(mainWidth)))
        << xrandrLine("DUMMY1").toStdString();

    // Numbers that do not fit and layouts that lose windows change nothing.
    const Run huge = run(tool, {"id:DUMMY0 origin:(99999999999,0)"});
    EXPECT_EQ(huge.exitCode, 2);
    EXPECT_TRUE(huge.err.contains("origin:(99999999999,0)")) << huge.err.toStdString();
    const Run overlapping = run(tool, {"id:1EE44140-00000007 origin:(100,100)"});
    EXPECT_EQ(overlapping.exitCode, 2);
    EXPECT_TRUE(overlapping.err.contains("would overlap")) << overlapping.err.toStdString();
    EXPECT_EQ(run(tool, {"list"}).out, before.out);
}

TEST_F(SystemDisplayX11, RelayctlKeepsTheStayingOutputWhileAnotherComesAndGoes)
{
    QProcess toggler;
    toggler.setProcessEnvironment(environment());
    toggler.start("sh",
                  {"-c",
                   "while :; do xrandr --output DUMMY1 --off; "
                   "xrandr --output DUMMY1 --mode 1920x1200 --right-of DUMMY0; done"});
    ASSERT_TRUE(toggler.waitForStarted());
    int withTouch = 0, withoutTouch = 0;
    for (int i = 0; i < 25; ++i) {
        const Run info = run(kBin + "/relayctl", {"getDisplayInfo"});
        ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
        ASSERT_TRUE(info.out.contains(QString("\"displayId\":%1").arg(main))) << info.out.toStdString();
        (info.out.contains(QString("\"displayId\":%1").arg(touch)) ? withTouch : withoutTouch)++;
    }
    toggler.kill();
    toggler.waitForFinished();
    std::printf("touch output listed %d times, absent %d times\n", withTouch, withoutTouch);
}

}  // namespace
