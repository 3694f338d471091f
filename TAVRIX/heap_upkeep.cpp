#include "TAVRIX/heap_upkeep.h"

#include <QQuickWindow>
#include <QTimer>

#include <malloc.h>

namespace tavrix::host {

namespace {
constexpr int kSettledMs = 1000;
}  // namespace

void trimHeapWhenSettled(QQuickWindow& window)
{
    // Start-up frees much of what it allocated (QML compilation, shader
    // and glyph work); trimming once takes well under a millisecond.
    auto* settled = new QTimer(&window);
    settled->setSingleShot(true);
    settled->setInterval(kSettledMs);
    const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, settled, qOverload<>(&QTimer::start),
                                             Qt::QueuedConnection);
    QObject::connect(settled, &QTimer::timeout, &window, [settled, connection] {
        QObject::disconnect(connection);
        settled->deleteLater();
        malloc_trim(0);
    });
    settled->start();
}

}  // namespace tavrix::host
