// The baseline of TAVRIX's CPU figures (bench/touch_idle_cpu.sh): a Qt
// program that does nothing but run a 1 ms timer, the period at which TAVRIX
// polls the touch interface. Runs until it is terminated.

#include <QCoreApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);  // as TAVRIX's own timers
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [] {});
    timer.start();
    return app.exec();
}
