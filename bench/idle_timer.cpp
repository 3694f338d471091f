// The baseline of TAVRIX's CPU figures (bench/idle_cpu): a Qt program that
// does nothing but run a 1 ms timer, the period at which TAVRIX polls the
// touch interface, reading the simulated monitor's touch interface once per
// tick without blocking (what the poll itself costs). Runs until it is
// terminated.
//   idle_timer            the timer alone
//   idle_timer --hid-read one non-blocking hid_read per tick (TAVRIX_MONITOR_SIM
//                         names the simulator, LD_LIBRARY_PATH its hidapi)

#include "bench/sim_touch_reader.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdint>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool hidRead = app.arguments().contains(QStringLiteral("--hid-read"));
    tavrix::bench::SimTouchReader reader;
    if (hidRead && !reader.open(true))
        return 1;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);  // as TAVRIX's own timers
    timer.setInterval(1);
    uint8_t report[84];
    bool gone = false;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // A gone device answers -1 at once, as an unplugged one does in TAVRIX's scan.
        if (hidRead && !gone)
            gone = reader.read(report, sizeof report) < 0;
    });
    timer.start();
    std::printf("idle timer ready%s\n", hidRead ? " (one hid_read per tick)" : "");
    std::fflush(stdout);
    return app.exec();
}
