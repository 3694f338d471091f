#include "TAVRIX/main_window.h"

namespace tavrix::host {

MainWindow::MainWindow(QQmlEngine* engine) : QQuickView(engine, nullptr)
{
    setTitle(QStringLiteral("TAVRIX"));
    resize(1200, 800);
    setMinimumSize(QSize(800, 600));
    setColor(Qt::transparent);
    // Minimise and close buttons, no zoom (maximise) button.
    setFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
             | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}

}  // namespace tavrix::host
