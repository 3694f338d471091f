// One display list on X11, as the plugin answers "getDisplayInfo" with its
// X11 backend, against running `xrandr --current` (a process, its output
// read) on the same server: Xorg with the dummy driver, two outputs, the
// second with the touch monitor's EDID. The two take turns, so the load of
// a shared machine falls on both alike. Prints both medians and their ratio.
//   display_list_vs_xrandr [--runs N]
// Exit code 77 when no Xorg with the dummy driver or no xrandr is here.

#include "bench/sample_stats.h"
#include "input_relay/display/display_enumeration.h"
#include "input_relay/platform/platform.h"
#include "tests/support/x_test_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <vector>

using namespace tavrix;

namespace {

constexpr int kSkipped = 77;

int skip(const char* why)
{
    std::fprintf(stderr, "display_list_vs_xrandr: skipped: %s\n", why);
    return kSkipped;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);  // the X server helper and xrandr are child processes
    int runs = 50;
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 && arguments[1] == QLatin1String("--runs") && arguments[2].toInt() > 0)
        runs = arguments[2].toInt();
    else if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: display_list_vs_xrandr [--runs N]\n");
        return 2;
    }

    const QString xrandr = QStandardPaths::findExecutable("xrandr");
    if (xrandr.isEmpty())
        return skip("xrandr is not installed (x11-xserver-utils)");
    test::XTestServer server;
    if (!server.start() || !server.multiOutput())
        return skip("Xorg with the dummy driver cannot run here (xserver-xorg-video-dummy)");
    if (!server.addTouchMonitorOutput("TAVRIX Touch", 7))
        return skip("the dummy Xorg's second output could not be turned on");
    qputenv("DISPLAY", server.display());

    const auto platform = platform::createPlatform("x11");
    if (!platform || platform->name != "x11")
        return skip("the X11 backend could not open the server");
    input_relay::DisplayEnumeration enumeration(*platform);

    std::vector<double> listUs, xrandrUs;
    QElapsedTimer clock;
    for (int run = 0; run <= runs; ++run) {  // run 0 warms both up and is not counted
        clock.start();
        const engine::EncodableList list = enumeration.getDisplayInfo();
        const double listTime = double(clock.nsecsElapsed()) / 1000.0;

        clock.start();
        QProcess process;
        process.start(xrandr, {"--current"});
        const bool finished = process.waitForFinished(10000);
        const QByteArray output = process.readAllStandardOutput();
        const double xrandrTime = double(clock.nsecsElapsed()) / 1000.0;

        // The dummy driver calls its added output "disconnected", with a mode all the same.
        if (list.size() != 2 || !finished || process.exitCode() != 0 || !output.contains("\nDUMMY1 ")
            || !output.contains(" 1920x1200+")) {
            std::fprintf(stderr, "display_list_vs_xrandr: unexpected answer: %zu displays; xrandr: %s\n", list.size(),
                         output.left(2000).constData());
            return 1;
        }
        if (run > 0) {
            listUs.push_back(listTime);
            xrandrUs.push_back(xrandrTime);
        }
    }

    const double list = bench::median(listUs);
    const double process = bench::median(xrandrUs);
    std::printf("one display list (2 outputs), medians of %d alternating runs: getDisplayInfo %.1f us, "
                "xrandr --current %.1f us\n",
                runs, list, process);
    std::printf("figure: display list on X11 (median) | getDisplayInfo %.3f ms | xrandr --current %.3f ms | %.3fx\n",
                list / 1000.0, process / 1000.0, list / process);
    return 0;
}
