#include "TAVRIX/main_window.h"

namespace tavrix::host {

MainWindow::MainWindow()
{
    setTitle(QStringLiteral("TAVRIX"));
    resize(1200, 800);
    setMinimumSize(QSize(800, 600));
    setColor(Qt::transparent);
}

}  // namespace tavrix::host
