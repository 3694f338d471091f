// A widgets application, so that suites may use the tray and its menu. It
// delivers a platform thread's events as that thread's work, as the
// program's own application does.
#include "engine/platform_thread.h"

#include <QApplication>
#include <gmock/gmock.h>

namespace {

class TestApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        const tavrix::engine::PlatformThread::EventScope platformWork;
        return QApplication::notify(receiver, event);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleMock(&argc, argv);
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
