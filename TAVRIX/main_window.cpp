#include "TAVRIX/main_window.h"

#include "App/app_theme.h"

namespace tavrix::host {

MainWindow::MainWindow(QQmlEngine* engine) : QQuickView(engine, nullptr)
{
    setTitle(QStringLiteral("TAVRIX"));
    resize(1200, 800);
    setMinimumSize(QSize(800, 600));
    // Opaque, in the screens' background: the frames drawn before the root
    // is in (the window shows while the first screen is being built) show
    // that background, and the software rasteriser has no alpha to carry.
    setColor(QColor::fromRgba(AppTheme::kBackground));
    // Minimise and close buttons, no zoom (maximise) button.
    setFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
             | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}

}  // namespace tavrix::host
