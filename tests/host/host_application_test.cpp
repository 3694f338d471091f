// The host's application delivers timer events of plain objects the core
// application's way: still through the application's and the object's event
// filters, either of which may eat them; widgets get theirs as before.
// Its own main: the suite runs inside a HostApplication.

#include "TAVRIX/host_application.h"

#include <QBasicTimer>
#include <QDeadlineTimer>
#include <QTimerEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Counts the timer events it gets.
template <typename Base>
class Ticking : public Base {
public:
    int ticks = 0;
    QBasicTimer timer;
    void start() { timer.start(1, Qt::PreciseTimer, this); }

protected:
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() == timer.timerId())
            ++ticks;
    }
};

// Sees (and, when told to, eats) the timer events going to one object.
class TimerFilter : public QObject {
public:
    explicit TimerFilter(const QObject* watched, bool eat) : m_watched(watched), m_eat(eat) { }
    int seen = 0;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (receiver != m_watched || event->type() != QEvent::Timer)
            return false;
        ++seen;
        return m_eat;
    }

private:
    const QObject* m_watched;
    bool m_eat;
};

bool runUntil(const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

TEST(HostApplication, APlainObjectsTimerEventsPassTheFiltersThatMayEatThem)
{
    struct Case {
        const char* what;
        bool onApplication;
        bool eat;
    };
    for (const Case c :
         {Case{"application filter, passing", true, false}, Case{"application filter, eating", true, true},
          Case{"object filter, passing", false, false}, Case{"object filter, eating", false, true}}) {
        Ticking<QObject> object;
        TimerFilter filter(&object, c.eat);
        QObject* filtered = c.onApplication ? static_cast<QObject*>(qApp) : &object;
        filtered->installEventFilter(&filter);
        object.start();
        ASSERT_TRUE(runUntil([&] { return filter.seen >= 3; })) << c.what;
        filtered->removeEventFilter(&filter);
        if (c.eat)
            EXPECT_EQ(object.ticks, 0) << c.what;
        else
            EXPECT_GE(object.ticks, 3) << c.what;
    }
}

TEST(HostApplication, AWidgetsTimerEventsArriveAsBefore)
{
    Ticking<QWidget> widget;
    TimerFilter filter(&widget, false);
    qApp->installEventFilter(&filter);
    widget.start();
    EXPECT_TRUE(runUntil([&] { return widget.ticks >= 3 && filter.seen >= 3; }));
    qApp->removeEventFilter(&filter);
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    tavrix::host::HostApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
