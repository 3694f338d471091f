#include "TAVRIX/host_application.h"

#include <QEvent>

namespace tavrix::host {

bool HostApplication::notify(QObject* receiver, QEvent* event)
{
    if (event->type() == QEvent::Timer && receiver && !receiver->isWidgetType() && !receiver->isWindowType())
        return QCoreApplication::notify(receiver, event);
    return QApplication::notify(receiver, event);
}

}  // namespace tavrix::host
