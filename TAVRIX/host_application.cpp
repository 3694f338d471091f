#include "TAVRIX/host_application.h"

#include "engine/platform_thread.h"

#include <QEvent>

namespace tavrix::host {

bool HostApplication::notify(QObject* receiver, QEvent* event)
{
    const engine::PlatformThread::EventScope platformWork;
    if (event->type() == QEvent::Timer && receiver && !receiver->isWidgetType() && !receiver->isWindowType())
        return QCoreApplication::notify(receiver, event);
    return QApplication::notify(receiver, event);
}

}  // namespace tavrix::host
